#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "authoring/key_shape_bytes.h"
#include "demo/demo_folder.h"
#include "mesh/MyXOBJ.h"
#include "mesh/mesh_fixture.h"
#include "platform/os/file.h"

namespace {

// Made from the models alone, the files hold byte for byte the index buffer and the positions the
// viewer's mesh loader puts on a device, and are what korvel demo wrote beside every key shape.
TEST(KeyShapeBytes, AreWhatTheViewerLoadsWithoutADevice) {
  const auto device = test::LoadingDevice();
  for (int scene : test::kDemoScenes) {
    const std::string folder = test::DemoFolder() + "/dir" + std::to_string(scene) + "/";
    for (int k = 0; k < 13; ++k) {
      SCOPED_TRACE(std::to_string(scene) + "/" + std::to_string(k));
      const std::string base = folder + std::to_string(k);
      std::string why;
      const auto bytes = authoring::KeyShapeFileBytes(test::LoadDemoMesh(scene, std::to_string(k) + ".x"), &why);
      ASSERT_TRUE(bytes) << why;
      MyXOBJ loaded;
      loaded.Init();
      ASSERT_TRUE(loaded.Load(*device, base + ".x", kMeshLoadFlags));
      EXPECT_EQ(bytes->Indices, std::string(reinterpret_cast<const char*>(loaded.IndexBuffer->Data()), std::size_t{loaded.NumIndices} * 2));
      ASSERT_EQ(bytes->Positions.size(), std::size_t{loaded.NumVertices} * 12);
      for (std::size_t v = 0; v < loaded.NumVertices; ++v)
        ASSERT_EQ(std::memcmp(bytes->Positions.data() + 12 * v, loaded.VertexBuffer->Data() + v * sizeof(gfx::MeshVertex), 12), 0) << v;
      EXPECT_EQ(bytes->Indices, os::ReadWholeFile(base + ".idt").value_or("missing"));
      EXPECT_EQ(bytes->Positions, os::ReadWholeFile(base + ".vdt").value_or("missing"));
      loaded.Free();
    }
  }
}

// Faces come out sorted by material, in their order within each, equal materials counting as one;
// a mesh the viewer would not load gives its reason.
TEST(KeyShapeBytes, SortFacesByMaterialAndRefuseWhatTheViewerWouldNotLoad) {
  xfile::XMesh mesh;
  for (int v = 0; v < 4; ++v) mesh.Vertices.push_back({{static_cast<float>(v), 0, 0}, {0, 0, 0}, 0, 0});
  mesh.Indices = {0, 1, 2, 1, 2, 3, 2, 3, 0};
  mesh.FaceMaterials = {1, 0, 1};
  mesh.Materials.resize(2);
  mesh.Materials[1].Power = 5;
  const auto bytes = authoring::KeyShapeFileBytes(mesh, nullptr);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->Indices, std::string("\1\0\2\0\3\0\0\0\1\0\2\0\2\0\3\0\0\0", 18));
  ASSERT_EQ(bytes->Positions.size(), 48u);
  EXPECT_EQ(bytes->Positions.substr(36, 4), std::string("\0\0\x40\x40", 4));  // 3.0f
  // Materials 0 and 2 alike: faces 0 and 2 sort together, before face 1.
  xfile::XMesh alike = mesh;
  alike.Materials.resize(3);
  alike.FaceMaterials = {2, 1, 0};
  const auto merged = authoring::KeyShapeFileBytes(alike, nullptr);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->Indices, std::string("\0\0\1\0\2\0\2\0\3\0\0\0\1\0\2\0\3\0", 18));

  const std::pair<const char*, std::function<void(xfile::XMesh&)>> bad[] = {
      {"the mesh has no faces", [](xfile::XMesh& m) { m.Indices.clear(), m.FaceMaterials.clear(); }},
      {"more than 65535 vertices", [](xfile::XMesh& m) { m.Vertices.resize(65536); }},
      {"more than 100 materials", [](xfile::XMesh& m) {
         m.Materials.resize(101);
         for (std::size_t i = 0; i < m.Materials.size(); ++i) m.Materials[i].Power = static_cast<float>(i);
       }},
      {"an index past the vertices", [](xfile::XMesh& m) { m.Indices[4] = 4; }},
      {"inconsistent face lists", [](xfile::XMesh& m) { m.FaceMaterials.pop_back(); }},
  };
  for (const auto& [reason, change] : bad) {
    xfile::XMesh broken = mesh;
    change(broken);
    std::string why;
    EXPECT_FALSE(authoring::KeyShapeFileBytes(broken, &why)) << reason;
    EXPECT_EQ(why, reason);
  }
}

}  // namespace
