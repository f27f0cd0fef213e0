#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "authoring/key_shape_bytes.h"
#include "demo/demo_folder.h"
#include "platform/os/file.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Made from the models alone, the files are byte for byte those the viewer's export (korvel export,
// which loads each model on a device) writes for every key shape of every demo scene.
TEST(KeyShapeBytes, AreTheViewersExportWithoutADevice) {
  for (int scene : test::kDemoScenes) {
    const test::TempDir root;
    const std::string folder = "dir" + std::to_string(scene);
    fs::copy(test::DemoFolder() + "/" + folder, root / folder);
    const auto exported = test::RunKorvel({"export", "--root", root.Path(), std::to_string(scene)});
    ASSERT_EQ(exported.code, 0) << exported.err;
    for (int k = 0; k < 13; ++k) {
      SCOPED_TRACE(std::to_string(scene) + "/" + std::to_string(k));
      const std::string base = root / (folder + "/" + std::to_string(k));
      std::string why;
      const auto bytes = authoring::KeyShapeFileBytes(test::LoadDemoMesh(scene, std::to_string(k) + ".x"), &why);
      ASSERT_TRUE(bytes) << why;
      EXPECT_EQ(bytes->Indices, os::ReadWholeFile(base + ".idt").value_or("missing"));
      EXPECT_EQ(bytes->Positions, os::ReadWholeFile(base + ".vdt").value_or("missing"));
    }
  }
}

// Faces come out sorted by material, in their order within each; a mesh the viewer would not load
// gives its reason.
TEST(KeyShapeBytes, SortFacesByMaterialAndRefuseWhatTheViewerWouldNotLoad) {
  xfile::XMesh mesh;
  for (int v = 0; v < 4; ++v) mesh.Vertices.push_back({{static_cast<float>(v), 0, 0}, {0, 0, 0}, 0, 0});
  mesh.Indices = {0, 1, 2, 1, 2, 3, 2, 3, 0};
  mesh.FaceMaterials = {1, 0, 1};
  mesh.Materials.resize(2);
  const auto bytes = authoring::KeyShapeFileBytes(mesh, nullptr);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->Indices, std::string("\1\0\2\0\3\0\0\0\1\0\2\0\2\0\3\0\0\0", 18));
  ASSERT_EQ(bytes->Positions.size(), 48u);
  EXPECT_EQ(bytes->Positions.substr(36, 4), std::string("\0\0\x40\x40", 4));  // 3.0f

  const std::pair<const char*, std::function<void(xfile::XMesh&)>> bad[] = {
      {"the mesh has no faces", [](xfile::XMesh& m) { m.Indices.clear(), m.FaceMaterials.clear(); }},
      {"more than 65535 vertices", [](xfile::XMesh& m) { m.Vertices.resize(65536); }},
      {"more than 100 materials", [](xfile::XMesh& m) { m.Materials.resize(101); }},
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
