#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "mesh/MyMotionOBJ.h"
#include "mesh/MyXOBJ.h"
#include "mesh/mesh_fixture.h"
#include "formats/texture/dds_writer.h"
#include "formats/xfile/xfile_writer.h"
#include "platform/gfx/vertex_format.h"
#include "platform/ui/format.h"
#include "platform/os/thread_pool.h"
#include "support/temp_dir.h"
#include "tools/key_shape_export.h"

namespace {

std::vector<std::uint16_t> IndexList(const MyXOBJ& mesh) {
  std::vector<std::uint16_t> out(mesh.NumIndices);
  std::memcpy(out.data(), mesh.IndexBuffer->Data(), out.size() * 2);
  return out;
}

gfx::Vec3 PositionOf(const MyXOBJ& mesh, std::uint32_t v) {
  gfx::Vec3 p;
  std::memcpy(&p, mesh.VertexBuffer->Data() + v * 32, sizeof p);
  return p;
}

class MeshObject : public ::testing::Test {
 protected:
  test::TempDir root;
  test::CurrentDirScope cwd{root.Path()};
  std::unique_ptr<gfx::Device> device = test::LoadingDevice();
};

TEST_F(MeshObject, LoadSortsFacesByMaterialAndMarksFaceTexturesByFileName) {
  const std::string texture = gfx::EncodeDds(gfx::Image(2, 2, 0xFF808080));
  root.Write("face.bmp", texture);  // the loader goes by the bytes, not the name
  root.Write("Face.bmp", texture);
  root.Write("dir10/face.bmp", texture);
  xfile::XMesh x = test::FanMesh(8, 6);
  x.FaceMaterials = {3, 0, 3, 1, 2, 0};
  const char* names[] = {"face.bmp", "Face.bmp", "dir10\\face.bmp", "missing\\face.bmp", ""};
  x.Materials.clear();
  for (const char* name : names) {
    xfile::XMaterial m;
    m.Diffuse[0] = 0.5f;
    m.TextureFileName = name;
    x.Materials.push_back(m);
  }
  root.Write("model.x", xfile::WriteTextXFile(x));

  MyXOBJ mesh;
  mesh.Init();
  ASSERT_TRUE(mesh.Load(*device, root / "model.x", kMeshLoadFlags)) << (mesh.LoadError ? DescribeMeshLoadError(*mesh.LoadError) : "");
  EXPECT_TRUE(mesh.Loaded);
  EXPECT_EQ(mesh.NumVertices, 8u);
  EXPECT_EQ(mesh.NumIndices, 18u);
  EXPECT_EQ(mesh.NumFaces, 6u);
  EXPECT_EQ(mesh.NumMaterials, 5u);
  const std::uint8_t expected_marks[] = {99, 0, 99, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mesh.FaceMark[static_cast<size_t>(i)], expected_marks[i]) << names[i];
  EXPECT_EQ(mesh.Textures[3], nullptr);
  EXPECT_EQ(mesh.Textures[4], nullptr);
  ASSERT_EQ(mesh.TextureErrors.size(), 1u);  // a texture named but not loaded; no name is no error
  EXPECT_EQ(formats::Describe(mesh.TextureErrors[0]), "missing\\face.bmp: cannot read the file");
  for (const gfx::Material& m : mesh.Materials) {
    EXPECT_EQ(m.Ambient.r, 0.3f);
    EXPECT_EQ(m.Ambient.b, 0.3f);
    EXPECT_EQ(m.Diffuse.r, 0.5f);
  }
  // Faces 1 and 5 (material 0), 3 (1), 4 (2), then 0 and 2 (3), each group in file order.
  const std::vector<std::uint16_t> sorted = IndexList(mesh);
  const int order[] = {1, 5, 3, 4, 0, 2};
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(sorted[static_cast<size_t>(3 * f + k)], x.Indices[static_cast<size_t>(3 * order[f] + k)]) << f;
  mesh.Free();
  EXPECT_FALSE(mesh.Loaded);
}

TEST_F(MeshObject, FilesThatCannotMakeAMeshLeaveItEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
    MeshProblem problem;  // the named reason the tools show
  };
  xfile::XMesh big = test::FanMesh(65536, 3);
  xfile::XMesh many_materials = test::FanMesh(4, 2);
  many_materials.Materials.resize(101);
  for (std::size_t i = 0; i < 101; ++i) many_materials.Materials[i].Power = static_cast<float>(i);  // all different
  const Case cases[] = {
      {"missing", "", MeshProblem::UnreadableFile},
      {"not an X file", "hello", MeshProblem::UnreadableFile},
      {"65536 vertices", xfile::WriteTextXFile(big), MeshProblem::DoesNotFitDevice},
      {"101 materials", xfile::WriteTextXFile(many_materials), MeshProblem::TooManyMaterials},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) root.Write("bad.x", c.bytes);
    MyXOBJ mesh;
    mesh.Init();
    EXPECT_FALSE(mesh.Load(*device, root / (c.bytes.empty() ? "none.x" : "bad.x"), kMeshLoadFlags)) << c.name;
    EXPECT_FALSE(mesh.Loaded) << c.name;
    EXPECT_EQ(mesh.NumMaterials, 0u) << c.name;
    ASSERT_TRUE(mesh.LoadError.has_value()) << c.name;
    EXPECT_EQ(mesh.LoadError->Problem, c.problem) << c.name;
    EXPECT_EQ(mesh.LoadError->File, root / (c.bytes.empty() ? "none.x" : "bad.x")) << c.name;
    EXPECT_FALSE(DescribeMeshLoadError(*mesh.LoadError).empty()) << c.name;
    mesh.Draw(*device, nullptr, 3);  // draws nothing, touches nothing
  }
  // The largest mesh 16-bit indices allow loads.
  root.Write("largest.x", xfile::WriteTextXFile(test::FanMesh(65535, 21845)));
  MyXOBJ largest;
  largest.Init();
  EXPECT_TRUE(largest.Load(*device, root / "largest.x", kMeshLoadFlags)) << (largest.LoadError ? DescribeMeshLoadError(*largest.LoadError) : "");
  EXPECT_EQ(largest.NumVertices, 65535u);
  EXPECT_EQ(largest.NumIndices, 65535u);
}

// Exporters write a material per part; equal ones count once against the limit of 100.
TEST_F(MeshObject, EqualMaterialsAreMergedBeforeTheLimitWithTheFaceOrderKept) {
  // 120 faces, face f with its own material f; material f is variant f % 30. Variants 0 and 15 differ
  // only in the texture name, so they stay apart.
  xfile::XMesh x = test::FanMesh(8, 120);
  x.Materials.clear();
  x.FaceMaterials.clear();
  for (std::uint32_t f = 0; f < 120; ++f) {
    const std::uint32_t variant = f % 30;
    xfile::XMaterial m;
    m.Diffuse[0] = static_cast<float>(variant % 15) / 16.0f;
    m.TextureFileName = variant < 15 ? "" : "none.dds";
    x.Materials.push_back(m);
    x.FaceMaterials.push_back(f);
  }
  root.Write("model.x", xfile::WriteTextXFile(x));

  MyXOBJ mesh;
  mesh.Init();
  ASSERT_TRUE(mesh.Load(*device, root / "model.x", kMeshLoadFlags)) << (mesh.LoadError ? DescribeMeshLoadError(*mesh.LoadError) : "");
  ASSERT_EQ(mesh.NumMaterials, 30u);
  for (std::uint32_t v = 0; v < 30; ++v) {
    EXPECT_EQ(mesh.Materials[v].Diffuse.r, static_cast<float>(v % 15) / 16.0f) << v;
    EXPECT_EQ(mesh.TextureNames[v], v < 15 ? "" : "none.dds") << v;
  }
  // Subset v holds faces v, v + 30, v + 60 and v + 90, in that order.
  const std::vector<std::uint16_t> sorted = IndexList(mesh);
  for (std::uint32_t v = 0; v < 30; ++v)
    for (std::uint32_t n = 0; n < 4; ++n)
      for (std::uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(sorted[12 * v + 3 * n + k], x.Indices[3 * (v + 30 * n) + k]) << v << " " << n;
}

// The face count is not bound by the 16-bit vertex numbers: every face is kept and drawn.
TEST_F(MeshObject, MeshesWithMoreThan65535IndicesLoadWhole) {
  for (const int vertices : {100, 65535}) {
    root.Write("dir10/0.x", xfile::WriteTextXFile(test::FanMesh(vertices, 30000)));
    MyXOBJ mesh;
    mesh.Init();
    ASSERT_TRUE(mesh.Load(*device, root / "dir10/0.x", kMeshLoadFlags)) << vertices << ": " << (mesh.LoadError ? DescribeMeshLoadError(*mesh.LoadError) : "");
    EXPECT_EQ(mesh.NumVertices, static_cast<std::uint32_t>(vertices));
    EXPECT_EQ(mesh.NumFaces, 30000u);
    EXPECT_EQ(mesh.NumIndices, 90000u);
    EXPECT_EQ(mesh.Adjacency.size(), 90000u);
    const std::vector<std::uint16_t> indices = IndexList(mesh);
    EXPECT_EQ(indices[3 * 29999 + 2], 2 + 29999 % (vertices - 2)) << vertices;
    // The one subset's draw reaches the last face.
    ASSERT_EQ(mesh.Mesh->Subsets().size(), 1u);
    EXPECT_EQ(mesh.Mesh->Subsets()[0].FaceCount, 30000u);
    device->SetStreamSource(0, mesh.VertexBuffer, sizeof(gfx::MeshVertex));
    device->SetIndices(mesh.IndexBuffer, 0);
    device->SetVertexShader(gfx::kFvfMesh);
    EXPECT_TRUE(device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, mesh.NumVertices, 0, 30000));
    // The key-shape export keeps 16-bit vertex numbers, one per face corner.
    ASSERT_EQ(ExportKeyShapes(root.Path(), 10), std::vector<std::string>{ui::Format("X No.0[90000/%d]", vertices)});
    EXPECT_EQ(root.Read("dir10/0.idt").size(), 180000u);
  }
}

TEST_F(MeshObject, KeyShapeFilesHoldTheSortedCornersAndThePositionsByteForByte) {
  root.Write("dir10/3.x", xfile::WriteTextXFile(test::FanMesh(60, 100)));
  root.Write("dir10/5.x", "damaged");
  const auto lines = ExportKeyShapes(root.Path(), 10);
  EXPECT_EQ(lines, std::vector<std::string>{"X No.3[300/60]"});
  const std::string idt = root.Read("dir10/3.idt"), vdt = root.Read("dir10/3.vdt");
  ASSERT_EQ(idt.size(), 600u);
  ASSERT_EQ(vdt.size(), 720u);

  MyXOBJ model;
  model.Init();
  ASSERT_TRUE(model.Load(*device, root / "dir10/3.x", kMeshLoadFlags));
  EXPECT_EQ(std::memcmp(idt.data(), model.IndexBuffer->Data(), 600), 0);
  MyMotionOBJ key;
  key.Clear();
  std::string vdt_path;
  ASSERT_EQ(key.Load(SceneFolder(root.Path(), 10), 3, model.NumIndices, &vdt_path), std::nullopt);
  EXPECT_EQ(vdt_path, root.Path() + "\\dir10\\3.vdt");
  ASSERT_EQ(key.Indices.size(), 300u);
  ASSERT_EQ(key.Positions.size(), 180u);
  for (std::uint32_t v = 0; v < 60; ++v) {
    const gfx::Vec3 p = PositionOf(model, v);
    EXPECT_EQ(key.Positions[3 * v], p.x);
    EXPECT_EQ(key.Positions[3 * v + 2], p.z);
  }
  // A second export writes the same bytes.
  ExportKeyShapes(root.Path(), 10);
  EXPECT_EQ(root.Read("dir10/3.idt"), idt);
}

// The lengths give L / 2 corners and L / 12 positions, rounded down; the fit rule then decides whether
// the record is usable. Only a pair without both files, or unreadable, stays empty.
TEST_F(MeshObject, KeyShapeLengthsAreRoundedDownAndJudgedByTheFitRule) {
  struct Case {
    const char* name;
    std::string idt;
    const char* vdt;  // nullptr: no file
    std::size_t model_corners;
    bool loaded, fits;
    std::optional<KeyShapeProblem> problem;
    std::size_t corners, positions;  // held when the key shape fits
  };
  const std::string corners3("\x00\x00\x01\x00\x00\x00", 6);  // vertices 0, 1, 0
  const Case cases[] = {
      {"no vdt", corners3, nullptr, 3, false, false, KeyShapeProblem::NoPositionFile, 0, 0},
      {"odd idt", std::string("\x00\x00\x01\x00\x00\x00\x07", 7), "123456789012345678901234", 3, true, true,
       std::nullopt, 3, 2},
      {"vdt over whole vertices", corners3, "1234567890123456789012345", 3, true, true, std::nullopt, 3, 2},
      {"more corners than the model", corners3, "123456789012345678901234", 2, true, true, std::nullopt, 2, 2},
      {"empty pair, model without corners", "", "", 0, true, true, std::nullopt, 0, 0},
      {"empty pair", "", "", 3, true, false, KeyShapeProblem::TooFewCorners, 0, 0},
      {"empty vdt", corners3, "", 3, true, false, KeyShapeProblem::VertexBeyondPositions, 0, 0},
      {"vertex past the vdt", corners3, "123456789012", 3, true, false, KeyShapeProblem::VertexBeyondPositions, 0, 0},
  };
  for (const Case& c : cases) {
    root.Write("dir20/0.idt", c.idt);
    std::remove((root / "dir20/0.vdt").c_str());
    if (c.vdt) root.Write("dir20/0.vdt", c.vdt);
    MyMotionOBJ key;
    key.Clear();
    const auto error = key.Load(SceneFolder(root.Path(), 20), 0, c.model_corners, nullptr);
    EXPECT_EQ(key.Loaded, c.loaded) << c.name;
    EXPECT_EQ(key.Fits(c.model_corners), c.fits) << c.name;
    EXPECT_EQ(error ? std::optional(error->Problem) : std::nullopt, c.problem) << c.name;
    EXPECT_EQ(key.Indices.size(), c.corners) << c.name;
    EXPECT_EQ(key.Positions.size(), 3 * c.positions) << c.name;
    // The same pair given as bytes is judged the same way.
    if (!c.vdt) continue;
    MyMotionOBJ from_bytes;
    from_bytes.Clear();
    const auto bytes_error = from_bytes.LoadBytes(c.idt, c.vdt, "0.idt", "0.vdt", c.model_corners);
    EXPECT_EQ(bytes_error ? std::optional(bytes_error->Problem) : std::nullopt, c.problem) << c.name;
    EXPECT_EQ(from_bytes.Indices, key.Indices) << c.name;
    EXPECT_EQ(from_bytes.Positions, key.Positions) << c.name;
  }
  MyMotionOBJ none;
  none.Clear();
  const auto missing = none.Load(SceneFolder(root.Path(), 20), 7, 3, nullptr);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->Problem, KeyShapeProblem::NoIndexFile);
  EXPECT_EQ(missing->File, root.Path() + "\\dir20\\7.idt");
  EXPECT_FALSE(none.Loaded);
}

// The largest vertex number sets the limit wherever it stands, past a whole number of vector lanes
// or not, and above 32767 (the numbers are unsigned).
TEST(KeyShapeIndexLimit, IsTheLargestVertexNumberPlusOneWhereverItStands) {
  for (const std::size_t count : {1u, 15u, 16u, 17u, 40u}) {
    for (std::size_t at = 0; at < count; ++at) {
      std::vector<std::uint16_t> indices(count, 7);
      indices[at] = 0xFFFF;
      MyMotionOBJ key;
      key.Fill(std::move(indices), {});
      EXPECT_EQ(key.IndexLimit, 0x10000u) << count << " corners, the largest at " << at;
    }
  }
  MyMotionOBJ empty;
  empty.Fill({}, {});
  EXPECT_EQ(empty.IndexLimit, 0u);
}

TEST_F(MeshObject, WritingKeyShapesIntoAFolderThatCannotTakeThemSaysSo) {
  root.Write("dir10/0.x", xfile::WriteTextXFile(test::FanMesh(5, 3)));
  root.Write("dir10/0.idt/blocker", "");  // a folder where the file should go
  const auto lines = ExportKeyShapes(root.Path(), 10);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("X No.0: ファイル ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("を作成できません"), std::string::npos);
}

TEST_F(MeshObject, RecomputedNormalsFaceTheViewerAndSeamsShareThem) {
  // Two triangles of a quad in the z = 0 plane, clockwise as seen from -z, with the shared edge's
  // vertices duplicated (a texture seam) and wrong normals stored.
  xfile::XMesh x;
  const float p[6][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (const auto& q : p) x.Vertices.push_back({{q[0], q[1], q[2]}, {1, 0, 0}, 0, 0});
  x.Indices = {0, 1, 2, 3, 4, 5};
  x.FaceMaterials = {0, 0};
  x.Materials.push_back({});
  x.HasNormals = true;
  root.Write("quad.x", xfile::WriteTextXFile(x));
  MyXOBJ mesh;
  mesh.Init();
  ASSERT_TRUE(mesh.Load(*device, root / "quad.x", kMeshLoadFlags));
  mesh.Mesh->ComputeNormals(mesh.Adjacency);
  for (std::uint32_t v = 0; v < 6; ++v) {
    gfx::Vec3 n;
    std::memcpy(&n, mesh.VertexBuffer->Data() + v * 32 + 12, sizeof n);
    EXPECT_NEAR(n.z, -1.0f, 1e-6f) << v;
    EXPECT_NEAR(n.x, 0.0f, 1e-6f) << v;
  }
  EXPECT_EQ(mesh.Adjacency[0 * 3 + 1], 1u);  // edge 1-2 of face 0 borders face 1
  // Normals of a model that did not move are kept; a moved vertex is followed, however it was written.
  const std::uint64_t revision = mesh.VertexBuffer->Revision();
  mesh.Mesh->ComputeNormals(mesh.Adjacency);
  EXPECT_EQ(mesh.VertexBuffer->Revision(), revision);
  std::byte* bytes = mesh.VertexBuffer->Lock(0, 0);
  ASSERT_NE(bytes, nullptr);
  const float lifted = 1.0f;
  std::memcpy(bytes + 5 * 32 + 8, &lifted, sizeof lifted);  // the far corner of face 1 up to z = 1
  mesh.VertexBuffer->Unlock();
  mesh.Mesh->ComputeNormals(mesh.Adjacency);
  gfx::Vec3 n;
  std::memcpy(&n, mesh.VertexBuffer->Data() + 5 * 32 + 12, sizeof n);
  EXPECT_LT(n.z, -0.1f);
  EXPECT_GT(std::abs(n.x) + std::abs(n.y), 0.1f);
}

TEST_F(MeshObject, RecomputedNormalsAreTheSameOnAnyNumberOfThreads) {
  // A wavy grid large enough to be split over the threads, each quad with its own four vertices, so
  // that the seams join vertices of faces far apart in the face order.
  xfile::XMesh x;
  constexpr int kColumns = 64, kRows = 40;
  auto height = [](int i, int j) {
    return 0.3f * std::sin(0.37f * static_cast<float>(i)) * std::cos(0.21f * static_cast<float>(j));
  };
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kColumns; ++i) {
      const auto base = static_cast<std::uint32_t>(x.Vertices.size());
      for (const auto& [di, dj] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
        x.Vertices.push_back(
            {{static_cast<float>(i + di), static_cast<float>(j + dj), height(i + di, j + dj)}, {0, 0, 1}, 0, 0});
      x.Indices.insert(x.Indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
      x.FaceMaterials.insert(x.FaceMaterials.end(), {0, 0});
    }
  x.Materials.push_back({});
  x.HasNormals = true;
  root.Write("grid.x", xfile::WriteTextXFile(x));
  std::vector<std::vector<std::byte>> results;
  for (const unsigned threads : {1u, 2u, 3u}) {
    os::SetThreadCount(threads);
    MyXOBJ mesh;
    mesh.Init();
    ASSERT_TRUE(mesh.Load(*device, root / "grid.x", kMeshLoadFlags));
    mesh.Mesh->ComputeNormals(mesh.Adjacency);
    const std::byte* data = mesh.VertexBuffer->Data();
    results.emplace_back(data, data + mesh.VertexBuffer->Size());
  }
  os::SetThreadCount(os::DefaultThreadCount());
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
}

}  // namespace
