#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include <set>

#include <sys/stat.h>

#include "app/Unit1.h"
#include "environment/scene_environment.h"
#include "formats/xfile/xfile.h"
#include "frontends/cli/cli.h"
#include "mesh/MyMotionOBJ.h"
#include "session/headless.h"
#include "support/gltf_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using gfx::Vec3;

struct RunResult {
  int Code;
  std::string Out, Err;
};

RunResult Import(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  std::vector<std::string> all = {"import"};
  all.insert(all.end(), args.begin(), args.end());
  const int code = cli::Run(all, out, err);
  return {code, out.str(), err.str()};
}

// A unit square at z = 0.5 facing +z (counter-clockwise seen from there), textured, with two morph
// targets: pushed out along +z, and its top edge raised.
test::GltfPrimitive Square() {
  test::GltfPrimitive p;
  p.Positions = {{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}};
  p.Normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  p.Uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  p.Indices = {0, 1, 2, 0, 2, 3};
  p.Material = 0;
  p.Targets = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}, {0, 0.5f, 0}}};
  return p;
}

// One triangle facing +z without normals or texture coordinates, in a plain colour.
test::GltfPrimitive Triangle() {
  test::GltfPrimitive p;
  p.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  p.Material = 1;
  return p;
}

// The square's node at (1, 0, 0); the triangle's node its child, at (0, 1, 0) and twice the size.
test::GltfFile Creature() {
  test::GltfFile f;
  f.Meshes = {{Square()}, {Triangle()}};
  f.Nodes = {{0, {1, 0, 0}, {1, 1, 1}, {1}}, {1, {0, 1, 0}, {2, 2, 2}, {}}};
  f.Roots = {0};
  f.Materials = {{{1, 1, 1, 1}, 0}, {{0.8f, 0.2f, 0.1f, 1}, -1}};
  f.Images = {{test::PngBytes(4, 4, 0x40C080), ""}};
  return f;
}

// Where the importer must put each vertex: placed by its nodes, z mirrored.
std::vector<Vec3> Expected(const std::vector<Vec3>& square, const std::vector<Vec3>& triangle) {
  std::vector<Vec3> out;
  for (Vec3 p : square) out.push_back({p.x + 1, p.y, -p.z});
  for (Vec3 p : triangle) out.push_back({2 * p.x + 1, 2 * p.y + 1, -2 * p.z});
  return out;
}

std::vector<Vec3> Moved(const std::vector<Vec3>& base, const std::vector<Vec3>& offsets) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < base.size(); ++i) out.push_back(base[i] + offsets[i]);
  return out;
}

// The factor the import printed that it scaled the model by.
float ScaleFactor(const std::string& out) {
  const auto at = out.find("note: scaled by ");
  EXPECT_NE(at, std::string::npos) << out;
  return at == std::string::npos ? 0.0f : std::stof(out.substr(at + 16));
}

std::vector<Vec3> Scaled(const std::vector<Vec3>& positions, float factor) {
  std::vector<Vec3> out;
  for (Vec3 p : positions) out.push_back(p * factor);
  return out;
}

void ExpectPositions(const std::vector<Vec3>& expected, const float* xyz, size_t count, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(count, expected.size());
  for (size_t i = 0; i < count; ++i) {
    EXPECT_NEAR(xyz[3 * i], expected[i].x, 1e-5) << i;
    EXPECT_NEAR(xyz[3 * i + 1], expected[i].y, 1e-5) << i;
    EXPECT_NEAR(xyz[3 * i + 2], expected[i].z, 1e-5) << i;
  }
}

bool NothingLeftBehind(const test::TempDir& root) {
  return !fs::exists(root / "dir10") && fs::is_empty(root.Path());
}

class ImportForms : public ::testing::TestWithParam<bool> {};

// Text and binary files give the same scene (the binary one with its morph targets in sparse
// accessors, as Blender writes shape keys): the model in the viewer's space, its faces turned and
// scaled by the factor printed, every key shape's positions in its .x and .vdt, the texture beside the model where the viewer
// finds it, and nothing for korvel check to report.
TEST_P(ImportForms, WritesTheModelItsKeyShapesAndTexture) {
  const bool binary = GetParam();
  test::TempDir dir;
  const test::TempDir root;
  test::GltfFile file = Creature();
  file.Meshes[0][0].SparseTargets = binary;
  const std::string model = dir / (binary ? "creature.glb" : "creature.gltf");
  dir.Write(binary ? "creature.glb" : "creature.gltf", binary ? test::GltfBinary(file) : test::GltfText(file));

  const RunResult r = Import({model, "--root", root.Path(), "--scene", "10"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Out.find("key shapes 0 to 2"), std::string::npos) << r.Out;
  const float f = ScaleFactor(r.Out);
  EXPECT_GT(f, 0.1f);

  const auto read = xfile::LoadXFile(root / "dir10/model.x");
  ASSERT_TRUE(std::holds_alternative<xfile::XMesh>(read));
  const xfile::XMesh& mesh = std::get<xfile::XMesh>(read);
  const std::vector<Vec3> base = Scaled(Expected(Square().Positions, Triangle().Positions), f);
  std::vector<float> xyz;
  for (const xfile::XVertex& v : mesh.Vertices) xyz.insert(xyz.end(), v.Position, v.Position + 3);
  ExpectPositions(base, xyz.data(), mesh.Vertices.size(), "model.x");
  // Faces keep their vertex order within the primitive, winding reversed; normals mirrored, and
  // computed for the triangle, which had none.
  EXPECT_EQ(mesh.Indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2, 4, 6, 5}));
  for (const xfile::XVertex& v : mesh.Vertices) {
    EXPECT_NEAR(v.Normal[2], -1.0f, 1e-5);
    EXPECT_NEAR(v.Normal[0], 0.0f, 1e-5);
  }
  ASSERT_EQ(mesh.Materials.size(), 2u);
  EXPECT_EQ(mesh.Materials[0].TextureFileName, "dir10\\tex0.png");
  EXPECT_TRUE(mesh.Materials[1].TextureFileName.empty());
  EXPECT_NEAR(mesh.Materials[1].Diffuse[0], 0.8f, 1e-5);
  EXPECT_EQ(root.Read("dir10/tex0.png"), file.Images[0].Bytes);

  const std::vector<Vec3> targets[3] = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                        Square().Targets[0], Square().Targets[1]};
  for (int k = 0; k < 3; ++k) {
    const std::vector<Vec3> shape = Scaled(Expected(Moved(Square().Positions, targets[k]), Triangle().Positions), f);
    const std::string vdt = root.Read("dir10/" + std::to_string(k) + ".vdt");
    ASSERT_EQ(vdt.size() % 12, 0u);
    std::vector<float> positions(vdt.size() / 4);
    std::memcpy(positions.data(), vdt.data(), vdt.size());
    ExpectPositions(shape, positions.data(), positions.size() / 3, std::to_string(k) + ".vdt");
    EXPECT_EQ(root.Read("dir10/" + std::to_string(k) + ".idt").size(), 9u * 2);
  }
  EXPECT_FALSE(fs::exists(root / "dir10/3.idt"));

  // The camera looks at the middle of the bounds of the model and its key shapes, (1..3, 0..3,
  // -1.5..0); control point 0 is its top, the triangle's apex.
  SceneEnvironment env;
  ASSERT_FALSE(TryReadSceneEnvironment(env, root.Path(), "dir10"));
  const float expected[] = {2, 1.5f, -0.75f, 1, 3, 0};
  const float read_back[] = {env.LX, env.LY, env.LZ, env.CP0X, env.CP0Y, env.CP0Z};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(read_back[i], expected[i] * f, 5e-4) << i;  // three decimals
  EXPECT_EQ(env.Yaw, 0.0f);

  std::ostringstream out, err;
  EXPECT_EQ(cli::Run({"check", "--root", root.Path(), "10"}, out, err), 0) << out.str() << err.str();
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, ImportForms, ::testing::Bool());

// A model without morph targets gets three key shapes made for it, no more.
TEST(Import, AModelWithoutMorphTargetsGetsThreeKeyShapes) {
  test::TempDir dir;
  const test::TempDir root;
  test::GltfFile file = Creature();
  file.Meshes[0][0].Targets.clear();
  dir.Write("still.glb", test::GltfBinary(file));
  const RunResult r = Import({dir / "still.glb", "--root", root.Path(), "--scene", "21"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Out.find("key shapes 0 to 3"), std::string::npos) << r.Out;
  EXPECT_TRUE(fs::exists(root / "dir21/3.vdt"));
  EXPECT_FALSE(fs::exists(root / "dir21/4.x"));
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run({"check", "--root", root.Path(), "21"}, out, err), 0) << out.str();
}

// --background makes bg.x from a second model (here a text file whose image is a file beside it),
// with its textures beside it in the scene folder; its morph targets play no part.
TEST(Import, WritesTheBackgroundFromItsOwnModel) {
  test::TempDir dir;
  const test::TempDir root;
  dir.Write("m.glb", test::GltfBinary(Creature()));
  test::GltfFile backdrop = Creature();
  backdrop.Images[0] = {"", "sky.png"};
  dir.Write("art/sky.png", test::PngBytes(8, 2, 0x3060C0));
  dir.Write("art/bg.gltf", test::GltfText(backdrop));
  const RunResult r = Import({dir / "m.glb", "--root", root.Path(), "--scene", "10", "--background", dir / "art/bg.gltf"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const auto bg = xfile::LoadXFile(root / "dir10/bg.x");
  ASSERT_TRUE(std::holds_alternative<xfile::XMesh>(bg));
  EXPECT_EQ(std::get<xfile::XMesh>(bg).Vertices.size(), 7u);
  EXPECT_EQ(std::get<xfile::XMesh>(bg).Materials[0].TextureFileName, "dir10\\bg0.png");
  EXPECT_EQ(root.Read("dir10/bg0.png"), dir.Read("art/sky.png"));
  EXPECT_EQ(root.Read("dir10/tex0.png"), Creature().Images[0].Bytes);
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run({"check", "--root", root.Path(), "10"}, out, err), 0) << out.str();
}

struct BadInput {
  const char* Name;
  std::function<void(test::GltfFile&)> Change;  // of the good file
  std::function<std::string(const std::string&)> Damage;  // of its bytes
  bool Binary;
  const char* Reason;
};

// Every refused model exits 1 with its reason and leaves the root as it was.
TEST(Import, RefusesBadModelsAndLeavesNothingBehind) {
  const auto same = [](const std::string& s) { return s; };
  const auto keep = [](test::GltfFile&) {};
  const BadInput cases[] = {
      {"glTF 1.0", [](test::GltfFile& f) { f.Version = "1.0"; }, same, false, "not glTF 2.0"},
      {"broken JSON", keep, [](const std::string& s) { return s.substr(0, s.size() / 2); }, false, "not a readable glTF 2.0 file"},
      {"truncated binary", keep, [](const std::string& s) { return s.substr(0, s.size() * 3 / 4); }, true, "not a readable glTF 2.0 file"},
      {"not glTF at all", keep, [](const std::string&) { return std::string("solid cube\nfacet normal 0 0 1\n"); }, false, "not a readable glTF 2.0 file"},
      {"too many vertices",
       [](test::GltfFile& f) { f.Meshes[1][0].Positions.assign(65535 - 3, Vec3{0, 0, 0}); }, same, true, "65,535 vertices"},
      {"too many materials",
       [](test::GltfFile& f) {
         f.Materials.assign(101, test::GltfMaterial{});
         for (int m = 1; m < 101; ++m) {
           test::GltfPrimitive p = Triangle();
           p.Material = m;
           f.Meshes[1].push_back(p);
         }
       },
       same, true, "more than 100 materials"},
      {"missing image", [](test::GltfFile& f) { f.Images[0].Uri = "nothere.png"; }, same, false, "('nothere.png') is missing"},
      {"image that is not a picture", [](test::GltfFile& f) { f.Images[0].Bytes = "\x89PNG but not really"; }, same, true, "image 0 cannot be read"},
      {"index past the vertices", [](test::GltfFile& f) { f.Meshes[0][0].Indices[4] = 9; }, same, true, "names vertex 9 of 4"},
      {"morph target of another size", [](test::GltfFile& f) { f.Meshes[0][0].Targets[1].pop_back(); }, same, false, "morph target 1 POSITION has 3 elements"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempDir dir;
    const test::TempDir root;
    test::GltfFile file = Creature();
    c.Change(file);
    const std::string name = c.Binary ? "bad.glb" : "bad.gltf";
    dir.Write(name, c.Damage(c.Binary ? test::GltfBinary(file) : test::GltfText(file)));
    const RunResult r = Import({dir / name, "--root", root.Path(), "--scene", "10"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find(c.Reason), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(name), std::string::npos) << r.Err;
    EXPECT_TRUE(NothingLeftBehind(root));
  }
  const test::TempDir root;
  EXPECT_EQ(Import({root / "none.glb", "--root", root.Path(), "--scene", "10"}).Code, 1);
  EXPECT_EQ(Import({root / "none.glb", "--root", root.Path()}).Code, 2);  // no scene number
}

// A model is read only from what it is given: its URIs are refused when they lead out of its folder
// (up, absolute from the folder it is run in, through a link), to a FIFO (which would hang the read)
// or to a folder; a model nested deeper than its loader can parse, or one that would make more
// triangles than the viewer takes, is refused before anything large is built. Every refusal exits 1,
// names the model and writes nothing; nothing from outside reaches the scene.
TEST(Import, ReadsOnlyWhatTheModelIsGiven) {
  struct Case {
    const char* Name;
    std::function<std::string(const test::TempDir& dir)> Model;  // the model's text, given its folder
    const char* Reason;
  };
  const auto with_image = [](const std::string& uri) {
    test::GltfFile file = Creature();
    file.Images[0] = {"", uri};
    return test::GltfText(file);
  };
  const Case cases[] = {
      {"a buffer up and out of the folder",
       [](const test::TempDir&) {
         return std::string(R"({"asset":{"version":"2.0"},"buffers":[{"uri":"../home/secret.bin","byteLength":6}]})");
       },
       "'../home/secret.bin' lies outside the model's folder"},
      {"an image by an absolute path", [&](const test::TempDir& dir) { return with_image(dir / "home/pic.png"); },
       "lies outside the model's folder"},
      {"an image through a link that leaves the folder", [&](const test::TempDir&) { return with_image("link.png"); },
       "'link.png' lies outside the model's folder"},
      {"an image that is a FIFO", [&](const test::TempDir&) { return with_image("pipe.png"); },
       "'pipe.png' is not a regular file"},
      {"an image that is a folder", [&](const test::TempDir&) { return with_image("folder.png"); },
       "'folder.png' is not a regular file"},
      {"JSON nested 20,000 deep",
       [](const test::TempDir&) {
         return R"({"asset":{"version":"2.0"},"extras":)" + std::string(20000, '[') + std::string(20000, ']') + "}";
       },
       "its JSON nests deeper than 100 levels"},
      {"one index buffer placed by forty nodes",
       [](const test::TempDir&) {
         test::GltfFile file = Creature();
         file.Meshes[0][0].Indices.assign(90000, 0);
         file.Nodes.assign(40, test::GltfNode{0, {0, 0, 0}, {1, 1, 1}, {}});
         file.Roots.clear();
         for (int n = 0; n < 40; ++n) file.Roots.push_back(n);
         return test::GltfBinary(file);
       },
       "more than 1048576 triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempDir dir;
    const test::TempDir root;
    dir.Write("home/secret.bin", "secret");
    dir.Write("home/pic.png", test::PngBytes(2, 2, 0xFF0000));
    dir.Write("model/folder.png/x", "");
    fs::create_symlink(dir / "home/pic.png", dir / "model/link.png");
    ASSERT_EQ(mkfifo((dir / "model/pipe.png").c_str(), 0600), 0);
    dir.Write("model/m.gltf", c.Model(dir));
    // Run from the model's folder, as a user who downloaded it would.
    test::CurrentDirScope cwd(dir / "model");
    const RunResult r = Import({"m.gltf", "--root", root.Path(), "--scene", "10"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("m.gltf: "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Reason), std::string::npos) << r.Err;
    EXPECT_TRUE(NothingLeftBehind(root));
  }
  // A file beside the model, in a folder below it, is read as before.
  test::TempDir dir;
  const test::TempDir root;
  dir.Write("textures/pic.png", test::PngBytes(2, 2, 0xFF0000));
  dir.Write("m.gltf", with_image("textures/pic.png"));
  const RunResult r = Import({dir / "m.gltf", "--root", root.Path(), "--scene", "10"});
  EXPECT_EQ(r.Code, 0) << r.Err;
}

// An existing scene is kept unless --force is given; a scene folder that is a symbolic link is
// replaced as a link, and the folder it points to is left alone.
TEST(Import, ReplacesAnExistingSceneOnlyWhenForced) {
  test::TempDir dir;
  const test::TempDir root, elsewhere;
  dir.Write("m.glb", test::GltfBinary(Creature()));
  root.Write("dir10/model.x", "old");
  RunResult r = Import({dir / "m.glb", "--root", root.Path(), "--scene", "10"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("--force"), std::string::npos);
  EXPECT_EQ(root.Read("dir10/model.x"), "old");

  r = Import({dir / "m.glb", "--root", root.Path(), "--scene", "10", "--force"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(root.Read("dir10/model.x"), "old");

  elsewhere.Write("model.x", "theirs");
  fs::create_directory_symlink(elsewhere.Path(), root / "dir11");
  r = Import({dir / "m.glb", "--root", root.Path(), "--scene", "11", "--force"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_FALSE(fs::is_symlink(root / "dir11"));
  EXPECT_TRUE(fs::exists(root / "dir11/0.vdt"));
  EXPECT_EQ(elsewhere.Read("model.x"), "theirs");
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Path()), fs::directory_iterator()), 1);
  // No work folder is left in the root, only the scenes and the shared art.
  for (const auto& entry : fs::directory_iterator(root.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.rfind("dir", 0) == 0 || name == "sys" || name == "develop.txt") << entry.path();
  }
}

// The viewer opens the imported scene without an error and morphs the model through its key shapes.
TEST(Import, TheViewerOpensTheSceneAndMorphsIt) {
  test::TempDir dir;
  const test::TempDir root;
  dir.Write("m.gltf", test::GltfText(Creature()));
  const RunResult r = Import({dir / "m.gltf", "--root", root.Path(), "--scene", "10"});
  ASSERT_EQ(r.Code, 0);
  const float f = ScaleFactor(r.Out);
  ASSERT_TRUE(fs::exists(root / "sys/ctrl.x"));  // written by the import into a root without it

  const test::CurrentDirScope cwd(root.Path());
  session::HeadlessOptions options;
  options.MsPerPass = 100;
  session::HeadlessSession session(options);
  session.Start();
  session.Idle(25);  // past the first frame-time measurement, after which the morph moves
  EXPECT_TRUE(session.Errors().empty());
  EXPECT_TRUE(session.MessageBoxes().empty());
  EXPECT_EQ(session.Form().StatusBar1.Panels[3].Text, "Scene:10");
  ViewerState& state = session.GetViewer().State;
  ASSERT_TRUE(state.ModelMesh->Loaded);
  ASSERT_TRUE(state.ModelMesh->Textures[0] != nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(state.MotionObjects[static_cast<size_t>(k)]->Loaded) << k;
  EXPECT_FALSE(state.MotionObjects[3]->Loaded);

  // The square's first corner moves between the base shape and the key shapes that push it out.
  auto corner_z = [&] {
    float z;
    std::memcpy(&z, state.ModelMesh->VertexBuffer->Data() + 8, sizeof z);
    return z;
  };
  std::set<float> seen;
  for (int i = 0; i < 40; ++i) {
    session.Idle(1);
    seen.insert(corner_z());
  }
  EXPECT_GT(seen.size(), 3u);
  EXPECT_LE(*seen.rbegin(), -0.5f * f + 1e-4f);
  EXPECT_GE(*seen.begin(), -1.5f * f - 1e-4f);
}

}  // namespace
