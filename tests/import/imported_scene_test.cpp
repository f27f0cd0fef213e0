// What korvel import makes of a model: its size in the viewer's picture, control points a person can
// grab, key shapes for a model that has none, and motions that show every key shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Unit1.h"
#include "environment/scene_environment.h"
#include "formats/xfile/xfile.h"
#include "session/headless.h"
#include "platform/os/base64.h"
#include "render/projection.h"
#include "support/gltf_files.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using gfx::Vec3;

constexpr double kFileRounding = 5e-4;  // env.ini keeps three decimals

// A box from lo to hi, its faces counter-clockwise seen from outside (glTF's front).
test::GltfPrimitive Box(Vec3 lo, Vec3 hi) {
  test::GltfPrimitive p;
  p.Positions = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                 {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  p.Indices = {0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2};
  p.Material = 0;
  return p;
}

test::GltfFile OneMesh(const test::GltfPrimitive& primitive) {
  test::GltfFile f;
  f.Meshes = {{primitive}};
  f.Nodes = {{0, {0, 0, 0}, {1, 1, 1}, {}}};
  f.Roots = {0};
  f.Materials = {{{0.6f, 0.7f, 0.8f, 1}, -1}};
  return f;
}

// Offsets that move one vertex of a box by d and nothing else.
std::vector<Vec3> MoveCorner(int corner, Vec3 d) {
  std::vector<Vec3> offsets(8, Vec3{0, 0, 0});
  offsets[static_cast<size_t>(corner)] = d;
  return offsets;
}

// Imports the model (a .glb, or the .gltf text when given) as scene 10 of root; the factor it was
// scaled by.
double ImportAsScene10(const test::TempDir& root, const test::GltfFile& file, const std::string& text = "") {
  const test::TempDir dir;
  const std::string name = text.empty() ? "m.glb" : "m.gltf";
  dir.Write(name, text.empty() ? test::GltfBinary(file) : text);
  const auto r = test::RunKorvel({"import", dir / name, "--root", root.Path(), "--scene", "10"});
  EXPECT_EQ(r.code, 0) << r.err;
  const auto at = r.out.find("note: scaled by ");
  EXPECT_NE(at, std::string::npos) << r.out;
  return at == std::string::npos ? 0.0 : std::stod(r.out.substr(at + 16));
}

SceneEnvironment ReadEnvironment(const test::TempDir& root) {
  SceneEnvironment env;
  EXPECT_FALSE(TryReadSceneEnvironment(env, root.Path(), "dir10"));
  return env;
}

std::array<Vec3, 4> ControlPoints(const SceneEnvironment& e) {
  return {Vec3{e.CP0X, e.CP0Y, e.CP0Z}, Vec3{e.CP1X, e.CP1Y, e.CP1Z}, Vec3{e.CP2X, e.CP2Y, e.CP2Z}, Vec3{e.CP3X, e.CP3Y, e.CP3Z}};
}

std::vector<Vec3> ShapePositions(const test::TempDir& root, int k) {
  const auto read = xfile::LoadXFile(root / ("dir10/" + std::to_string(k) + ".x"));
  std::vector<Vec3> out;
  if (const auto* mesh = std::get_if<xfile::XMesh>(&read))
    for (const xfile::XVertex& v : mesh->Vertices) out.push_back({v.Position[0], v.Position[1], v.Position[2]});
  return out;
}

// The viewer started in root, showing scene 10 from its starting camera.
class Viewer {
 public:
  explicit Viewer(const test::TempDir& root) : cwd_(root.Path()), session_(Options()) {
    session_.Start();
    session_.Idle(1);
  }
  // Where the viewer draws the point.
  std::optional<ScreenPoint> Screen(Vec3 p) {
    gfx::Device& device = *session_.GetViewer().State.GetDevice();
    device.SetTransform(gfx::TransformType::World, gfx::MatrixTranslation(p.x, p.y, p.z));
    return ProjectWorldOrigin(device);
  }
  session::HeadlessSession& Session() { return session_; }

 private:
  static session::HeadlessOptions Options() {
    session::HeadlessOptions options;
    options.MsPerPass = 100;
    return options;
  }
  test::CurrentDirScope cwd_;
  session::HeadlessSession session_;
};

double Apart(ScreenPoint a, ScreenPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

struct SizeCase {
  const char* Name;
  Vec3 Lo, Hi;
};

// However large or small, however far from the origin, wide or tall the model: every key shape
// shows whole in the picture (clear of its edges and of the button bar), the camera starts in the
// middle of the wheel's range, the four control points lie at least 60 pixels apart where the viewer
// draws them, and korvel check finds nothing. The printed factor is the one applied.
TEST(ImportedScene, FitsThePictureWithControlPointsApartAtAnySize) {
  const SizeCase cases[] = {
      {"tiny", {-0.002f, 0, -0.002f}, {0.002f, 0.004f, 0.002f}},
      {"unit cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"155 units, far from the origin", {1000, 2000, -3000}, {1155, 2155, -2845}},
      {"wide plank", {-5, 0, -0.5f}, {5, 0.1f, 0.5f}},
      {"tall pole", {-0.1f, 0, -0.1f}, {0.1f, 30, 0.1f}},
      {"deep rod", {-0.1f, -0.1f, -20}, {0.1f, 0.1f, 20}},
      {"at the float limit", {-3e38f, -3e38f, -3e38f}, {3e38f, 3e38f, 3e38f}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const test::TempDir root;
    const double factor = ImportAsScene10(root, OneMesh(Box(c.Lo, c.Hi)));
    const std::vector<Vec3> base = ShapePositions(root, 0);
    ASSERT_EQ(base.size(), 8u);
    EXPECT_NEAR(base[6].x, c.Hi.x * factor, 1e-4 * std::abs(c.Hi.x * factor) + 1e-6);
    EXPECT_NEAR(base[6].y, c.Hi.y * factor, 1e-4 * std::abs(c.Hi.y * factor) + 1e-6);
    const auto check = test::RunKorvel({"check", "--root", root.Path(), "10"});
    EXPECT_EQ(check.code, 0) << check.out << check.err;

    Viewer viewer(root);
    const float dist = viewer.Session().GetViewer().State.Dist;
    EXPECT_GT(dist, 3.0f);
    EXPECT_LT(dist, 7.0f);
    for (int k = 0; k <= 3; ++k)
      for (const Vec3& p : ShapePositions(root, k)) {
        const auto s = viewer.Screen(p);
        ASSERT_TRUE(s) << k;
        EXPECT_TRUE(s->X >= 20 && s->X <= 580 && s->Y >= 20 && s->Y <= 460) << "key shape " << k << ": " << s->X << "," << s->Y;
      }
    const auto points = ControlPoints(ReadEnvironment(root));
    std::vector<ScreenPoint> shown;
    for (const Vec3& p : points) {
      const auto s = viewer.Screen(p);
      ASSERT_TRUE(s);
      shown.push_back(*s);
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_GE(Apart(shown[i], shown[j]), 60.0) << i << " and " << j;
  }
}

// On a box every extreme is a whole face: each control point takes the middle of its face.
TEST(ImportedScene, ControlPointsOnTiedExtremesTakeTheirMiddle) {
  const test::TempDir root;
  const auto f = static_cast<float>(ImportAsScene10(root, OneMesh(Box({0, 0, 0}, {2, 2, 2}))));
  // glTF's +z is the viewer's -z, the front that the starting camera sees.
  const Vec3 expected[4] = {{1, 2, -1}, {1, 1, -2}, {0, 1, -1}, {2, 1, -1}};
  const auto points = ControlPoints(ReadEnvironment(root));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(points[static_cast<size_t>(i)].x, expected[i].x * f, kFileRounding);
    EXPECT_NEAR(points[static_cast<size_t>(i)].y, expected[i].y * f, kFileRounding);
    EXPECT_NEAR(points[static_cast<size_t>(i)].z, expected[i].z * f, kFileRounding);
  }
}

// With morph targets of its own, grabbing a point moves what lies under it: points 1 to 3 sit where
// the key shapes of their motions move the model (here one corner each).
TEST(ImportedScene, ControlPointsSitWhereTheirMotionsMove) {
  test::GltfPrimitive box = Box({0, 0, 0}, {2, 2, 2});
  const int corners[3] = {4, 5, 2};
  for (int corner : corners) box.Targets.push_back(MoveCorner(corner, {0, 0.5f, 0}));
  const test::TempDir root;
  const auto f = static_cast<float>(ImportAsScene10(root, OneMesh(box)));
  const auto points = ControlPoints(ReadEnvironment(root));
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    const Vec3 c = box.Positions[static_cast<size_t>(corners[p - 1])];
    EXPECT_NEAR(points[static_cast<size_t>(p)].x, c.x * f, kFileRounding);
    EXPECT_NEAR(points[static_cast<size_t>(p)].y, c.y * f, kFileRounding);
    EXPECT_NEAR(points[static_cast<size_t>(p)].z, -c.z * f, kFileRounding);
  }
}

// A model without morph targets gets three key shapes (a breath and a lean each way), and the
// viewer plays them.
TEST(ImportedScene, AStillModelGetsABreathAndALeanEachWay) {
  const test::TempDir root;
  ImportAsScene10(root, OneMesh(Box({-1, 0, -1}, {1, 4, 1})));
  EXPECT_FALSE(fs::exists(root / "dir10/4.x"));
  const std::vector<Vec3> rest = ShapePositions(root, 0), breath = ShapePositions(root, 1), left = ShapePositions(root, 2),
                          right = ShapePositions(root, 3);
  ASSERT_EQ(rest.size(), 8u);
  ASSERT_EQ(right.size(), 8u);
  // Vertex 6 is a top corner: a breath raises it, the leans move it left (-x) and right (+x).
  EXPECT_GT(breath[6].y, rest[6].y);
  EXPECT_LT(left[6].x, rest[6].x - 0.1f);
  EXPECT_GT(right[6].x, rest[6].x + 0.1f);
  // The base stays where it stands.
  EXPECT_NEAR(left[0].x, rest[0].x, 1e-5);
  EXPECT_NEAR(right[0].y, rest[0].y, 1e-5);

  Viewer viewer(root);
  viewer.Session().Idle(25);  // past the first frame-time measurement, after which the morph moves
  ViewerState& state = viewer.Session().GetViewer().State;
  std::set<float> seen;
  for (int i = 0; i < 60; ++i) {
    viewer.Session().Idle(1);
    float x;
    std::memcpy(&x, state.ModelMesh->VertexBuffer->Data() + 6 * 32, sizeof x);
    seen.insert(x);
  }
  EXPECT_GT(seen.size(), 3u);
  EXPECT_TRUE(viewer.Session().Errors().empty());
}

// The two idles (motions 0 and 1) between them pass through every key shape of the model, within
// the 14 steps a motion holds, and begin and end on the base shape.
TEST(ImportedScene, TheIdlesShowEveryKeyShape) {
  for (int targets : {1, 2, 5, 26}) {
    SCOPED_TRACE(targets);
    test::GltfPrimitive box = Box({0, 0, 0}, {1, 1, 1});
    for (int t = 0; t < targets; ++t) box.Targets.push_back(MoveCorner(t % 8, {0, 0.1f * static_cast<float>(1 + t / 8), 0}));
    const test::TempDir root;
    ImportAsScene10(root, OneMesh(box));
    const SceneEnvironment env = ReadEnvironment(root);
    std::set<int> shown;
    for (int m = 0; m < 2; ++m) {
      const int steps = env.MotionSteps[static_cast<size_t>(m)];
      ASSERT_GE(steps, 2);
      ASSERT_LE(steps, 14);
      EXPECT_EQ(env.MotionKeys[static_cast<size_t>(m)][0], 0);
      EXPECT_EQ(env.MotionKeys[static_cast<size_t>(m)][static_cast<size_t>(steps)], 0);
      for (int s = 0; s <= steps; ++s) shown.insert(env.MotionKeys[static_cast<size_t>(m)][static_cast<size_t>(s)]);
    }
    std::set<int> all;
    for (int k = 0; k <= targets; ++k) all.insert(k);
    EXPECT_EQ(shown, all);
    const auto check = test::RunKorvel({"check", "--root", root.Path(), "10"});
    EXPECT_EQ(check.code, 0) << check.out;
  }
}

struct WeightTrack {
  const char* Name;
  std::vector<float> Times;
  std::vector<std::vector<float>> Weights;  // one list a key time
};

// The file's text with the animations of node 0's morph weights and the mesh's default weights.
std::string Animated(const test::GltfFile& file, const std::vector<WeightTrack>& tracks, const std::vector<float>& defaults) {
  nlohmann::json doc = nlohmann::json::parse(test::GltfText(file));
  for (const WeightTrack& track : tracks) {
    std::vector<float> values;
    for (const auto& w : track.Weights) values.insert(values.end(), w.begin(), w.end());
    std::string bytes(reinterpret_cast<const char*>(track.Times.data()), track.Times.size() * 4);
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
    const auto buffer = doc["buffers"].size(), view = doc["bufferViews"].size(), accessor = doc["accessors"].size();
    doc["buffers"].push_back({{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + os::Base64Encode(bytes)}});
    doc["bufferViews"].push_back({{"buffer", buffer}, {"byteLength", track.Times.size() * 4}});
    doc["bufferViews"].push_back({{"buffer", buffer}, {"byteOffset", track.Times.size() * 4}, {"byteLength", values.size() * 4}});
    doc["accessors"].push_back({{"bufferView", view}, {"componentType", 5126}, {"count", track.Times.size()}, {"type", "SCALAR"}});
    doc["accessors"].push_back({{"bufferView", view + 1}, {"componentType", 5126}, {"count", values.size()}, {"type", "SCALAR"}});
    doc["animations"].push_back({{"name", track.Name},
                                 {"samplers", {{{"input", accessor}, {"output", accessor + 1}, {"interpolation", "LINEAR"}}}},
                                 {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "weights"}}}}}}});
  }
  doc["meshes"][0]["weights"] = defaults;
  return doc.dump();
}

// The file's animations of its morph weights become motions 2 and up: each key time a step, a key
// shape for each pose (the target itself at full weight, a blend made for the others), the speed
// from the duration; the default weights are the rest shape.
TEST(ImportedScene, TheFilesWeightAnimationsBecomeMotions) {
  test::GltfPrimitive box = Box({0, 0, 0}, {1, 1, 1});
  box.Targets = {MoveCorner(7, {0, 1, 0}), MoveCorner(6, {0, 1, 0}), MoveCorner(2, {0, 1, 0})};
  std::vector<float> long_times;
  std::vector<std::vector<float>> long_weights;
  for (int i = 0; i <= 40; ++i) long_times.push_back(0.1f * static_cast<float>(i)), long_weights.push_back({0.5f, 0, static_cast<float>(i) / 40});
  const std::vector<WeightTrack> tracks = {
      {"wave", {0, 1, 2}, {{0.5f, 0, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}}},
      {"long\nline", long_times, long_weights},
  };
  const test::TempDir root;
  const auto f = static_cast<float>(ImportAsScene10(root, OneMesh(box), Animated(OneMesh(box), tracks, {0.5f, 0, 0})));
  const SceneEnvironment env = ReadEnvironment(root);

  // wave: the rest (target 0 at half weight), target 0, and a new blend, key shape 4.
  EXPECT_EQ(env.MotionSteps[2], 2);
  EXPECT_EQ((std::vector<int>(env.MotionKeys[2].begin(), env.MotionKeys[2].begin() + 3)), (std::vector<int>{0, 1, 4}));
  // Two steps in two seconds: each blend of a step takes (steps + 1) / (15 x speed) seconds.
  EXPECT_NEAR(env.MotionRates[2], 3.0f / 15.0f, 1e-5);
  const auto y = [&](int k, int corner) { return ShapePositions(root, k)[static_cast<size_t>(corner)].y; };
  EXPECT_NEAR(y(0, 7), 1.5f * f, 1e-5);
  EXPECT_NEAR(y(1, 7), 2.0f * f, 1e-5);
  EXPECT_NEAR(y(4, 7), 1.5f * f, 1e-5);
  EXPECT_NEAR(y(4, 6), 1.5f * f, 1e-5);
  EXPECT_NEAR(y(4, 2), 1.0f * f, 1e-5);
  // The long one spread evenly over 14 steps, from the rest to target 2 at full weight through 13
  // blends made for it (key shapes 5 to 17); its name on one line.
  EXPECT_EQ(env.MotionSteps[3], 14);
  EXPECT_EQ(env.MotionKeys[3][0], 0);
  for (int s = 1; s < 14; ++s) EXPECT_EQ(env.MotionKeys[3][static_cast<size_t>(s)], 4 + s);
  EXPECT_EQ(env.MotionKeys[3][14], 3);
  EXPECT_NEAR(y(11, 2), (1.0f + 7.0f / 14.0f) * f, 1e-5);
  EXPECT_TRUE(fs::exists(root / "dir10/17.vdt"));
  EXPECT_FALSE(fs::exists(root / "dir10/18.x"));
  EXPECT_NE(root.Read("dir10/motion.txt").find("long_line\r\n"), std::string::npos);
  // The generated motions fill the rest; the idles show the file's targets.
  EXPECT_EQ(env.MotionSteps[4], 6);
  const auto check = test::RunKorvel({"check", "--root", root.Path(), "10"});
  EXPECT_EQ(check.code, 0) << check.out;
}

}  // namespace
