#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "mesh/MyXOBJ.h"
#include "mesh/mesh_fixture.h"
#include "mesh/morph.h"
#include "formats/xfile/xfile_writer.h"
#include "platform/gfx/vertex_format.h"
#include "platform/os/thread_pool.h"
#include "support/temp_dir.h"

namespace {

TEST(MotionRandom, DrawsTheSameSequenceInEveryProcess) {
  MotionRandom random;
  for (int expected : {130, 10982, 1090, 11656, 7117}) EXPECT_EQ(random.Next(), expected);
}

// A model of three triangles and key shapes built from it: key shape i moves every vertex by i along
// x; odd key shapes number their vertices backwards (the same faces in the same order).
class Morph : public ::testing::Test {
 public:
  Morph() {
    root.Write("model.x", xfile::WriteTextXFile(test::FanMesh(5, 3)));
    model.Init();
    EXPECT_TRUE(model.Load(*device, root / "model.x", kMeshLoadFlags));
    original = Positions();
    BuildKeyShapes();
    // Every alternative and grab point plays motion 2: slots 0, 1, 2, 3, four steps, speed 1.
    for (auto& alternative : env.MotionSelect) alternative.fill(2);
    env.MotionSteps[2] = 4;
    env.MotionRates[2] = 1.0f;
    env.MotionKeys[2] = {0, 1, 2, 3, 0};
  }

  void BuildKeyShapes() {
    keys.clear();
    for (int i = 0; i < 4; ++i) {
      auto key = std::make_unique<MyMotionOBJ>();
      key->Clear();
      const std::uint32_t n = model.NumVertices;
      std::vector<float> positions(3 * n);
      for (std::uint32_t v = 0; v < n; ++v) {
        const std::uint32_t slot = i % 2 ? n - 1 - v : v;
        positions[3 * slot] = original[v].x + static_cast<float>(i);
        positions[3 * slot + 1] = original[v].y;
        positions[3 * slot + 2] = original[v].z;
      }
      std::uint16_t index[9];
      std::memcpy(index, model.IndexBuffer->Data(), sizeof index);
      std::vector<std::uint16_t> indices;
      for (std::uint16_t v : index) indices.push_back(static_cast<std::uint16_t>(i % 2 ? n - 1 - v : v));
      key->Fill(std::move(indices), std::move(positions));
      keys.push_back(std::move(key));
    }
  }

  std::vector<gfx::Vec3> Positions() const {
    std::vector<gfx::Vec3> p(model.NumVertices);
    for (std::uint32_t v = 0; v < model.NumVertices; ++v) std::memcpy(&p[v], model.VertexBuffer->Data() + v * 32, 12);
    return p;
  }

  MorphInputs Inputs(float frame_time, float morph_speed = 1.0f, int grabbed = 0) {
    return MorphInputs{env, keys, frame_time, morph_speed, grabbed, multi_pass, random};
  }

  test::TempDir root;
  std::unique_ptr<gfx::Device> device = test::LoadingDevice();
  MyXOBJ model;
  std::vector<gfx::Vec3> original;
  std::vector<std::unique_ptr<MyMotionOBJ>> keys;
  MotionArray env;
  int multi_pass = 0;
  MotionRandom random;
};

TEST_F(Morph, BlendsCornerByCornerAlsoAcrossDifferentVertexNumbers) {
  auto in = Inputs(0.1f);
  model.StartMotion(in);
  EXPECT_EQ(model.MotionRow, 2);
  EXPECT_EQ(model.MotionEnd, 5);
  model.Morph(in);  // t = 0: slot 0 exactly
  EXPECT_FLOAT_EQ(Positions()[1].x, original[1].x);
  EXPECT_FLOAT_EQ(model.MotionT, 0.3f);  // 0.1 s x 15 / 5 x 1
  model.Morph(in);  // t = 0.3 between key shape 0 and key shape 1 (numbered backwards)
  for (std::uint32_t v = 0; v < model.NumVertices; ++v) {
    EXPECT_FLOAT_EQ(Positions()[v].x, original[v].x + 0.3f) << v;
    EXPECT_FLOAT_EQ(Positions()[v].y, original[v].y) << v;
  }
}

TEST_F(Morph, StepsWhenTheParameterPassesOneAndDrawsTheNextMotionAtTheEnd) {
  auto in = Inputs(0.1f);
  model.StartMotion(in);
  // 0.3 per frame: the step is taken in the frame that passes 1.0 (the fourth), the overshoot dropped.
  for (int frame = 0; frame < 3; ++frame) model.Morph(in);
  EXPECT_EQ(model.MotionStep, 0);
  model.Morph(in);
  EXPECT_EQ(model.MotionStep, 1);
  EXPECT_EQ(model.MotionT, 0.0f);
  for (int frame = 0; frame < 4 * 3; ++frame) model.Morph(in);
  EXPECT_EQ(model.MotionStep, 0);  // four steps done: the next motion starts at slot 0
  // No frame time yet: nothing moves.
  auto still = Inputs(0.0f);
  model.Morph(still);
  EXPECT_EQ(model.MotionT, 0.0f);
}

TEST_F(Morph, ExtraPassesRiseWithFastMotionsAboveOneAndFallOtherwise) {
  auto fast = Inputs(1.0f, 1.5f);  // every frame completes a step
  model.StartMotion(fast);
  for (int expected : {1, 2, 3, 3}) {
    model.Morph(fast);
    EXPECT_EQ(multi_pass, expected);
  }
  auto slow = Inputs(1.0f, 1.0f);
  for (int expected : {2, 1, 0, 0}) {
    model.Morph(slow);
    EXPECT_EQ(multi_pass, expected);
  }
  for (auto& alternative : env.MotionSelect) alternative.fill(1);  // motions 0 and 1 always lower it
  multi_pass = 2;
  model.StartMotion(fast);
  env.MotionSteps[1] = 4;
  env.MotionRates[1] = 1.0f;
  model.Morph(fast);
  EXPECT_EQ(multi_pass, 1);
}

TEST_F(Morph, TablesAndKeyShapesThatDoNotFitKeepTheModelsShape) {
  struct Case {
    const char* name;
    std::function<void(Morph&)> damage;
  };
  const Case cases[] = {
      {"selection outside the tables", [](Morph& m) { for (auto& a : m.env.MotionSelect) a.fill(99); }},
      {"negative selection", [](Morph& m) { for (auto& a : m.env.MotionSelect) a.fill(-5); }},
      {"key number past 49", [](Morph& m) { m.env.MotionKeys[2][0] = 50; }},
      {"negative key number", [](Morph& m) { m.env.MotionKeys[2][1] = -1; }},
      {"empty key shape", [](Morph& m) { m.keys[1]->Loaded = false; }},
      {"too few corners", [](Morph& m) { m.keys[0]->Indices.resize(5); }},
      {"corner past the positions",
       [](Morph& m) {
         auto indices = m.keys[1]->Indices;
         indices[4] = 400;
         m.keys[1]->Fill(indices, m.keys[1]->Positions);
       }},
      {"corner past the positions, changed in place", [](Morph& m) { m.keys[1]->Indices[4] = 400; }},
      {"steps past the slots", [](Morph& m) { m.env.MotionSteps[2] = 2147483647; }},
      {"negative steps", [](Morph& m) { m.env.MotionSteps[2] = -2147483647 - 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildKeyShapes();
    for (auto& alternative : env.MotionSelect) alternative.fill(2);
    env.MotionSteps[2] = 4;
    env.MotionKeys[2] = {0, 1, 2, 3, 0};
    c.damage(*this);
    auto in = Inputs(0.1f, 3.5f, 7);  // a grab point outside the table too
    model.StartMotion(in);
    for (int frame = 0; frame < 50; ++frame) model.Morph(in);
    // Under the sanitizers any read or write out of bounds fails here; the shape stays finite.
    for (const gfx::Vec3& p : Positions()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  // A motion outside the tables leaves the model exactly as it was.
  MyXOBJ fresh;
  fresh.Init();
  ASSERT_TRUE(fresh.Load(*device, root / "model.x", kMeshLoadFlags));
  for (auto& alternative : env.MotionSelect) alternative.fill(20);
  auto in = Inputs(0.1f);
  fresh.StartMotion(in);
  for (int frame = 0; frame < 10; ++frame) fresh.Morph(in);
  for (std::uint32_t v = 0; v < fresh.NumVertices; ++v) {
    gfx::Vec3 p;
    std::memcpy(&p, fresh.VertexBuffer->Data() + v * 32, 12);
    EXPECT_EQ(p.x, original[v].x);
  }
}

// The first draw of the process picks alternative 0 (130 % 5), the second alternative 2. A first motion
// that cannot play ends at once and the creature goes on with the second.
TEST_F(Morph, AMotionThatCannotPlayEndsAndTheNextIsDrawn) {
  struct Case {
    const char* name;
    std::function<void(Morph&)> damage;
  };
  const Case cases[] = {
      {"selection outside the tables", [](Morph& m) { m.env.MotionSelect[0][0] = 99; }},
      {"negative selection", [](Morph& m) { m.env.MotionSelect[0][0] = -1; }},
      {"slot naming key shape 50", [](Morph& m) { m.env.MotionKeys[3][0] = 50; }},
      {"slot naming an empty key shape",
       [](Morph& m) {
         m.keys[0]->Loaded = false;
         m.env.MotionKeys[2] = {1, 2, 3, 1, 2};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildKeyShapes();
    random = MotionRandom();
    env.MotionSelect[0][0] = 3;  // motion 3 first: a copy of motion 2
    env.MotionSteps[3] = 4;
    env.MotionRates[3] = 1.0f;
    env.MotionKeys[3] = {0, 1, 2, 3, 0};
    c.damage(*this);
    auto in = Inputs(0.1f);
    model.StartMotion(in);
    model.Morph(in);
    EXPECT_EQ(model.MotionRow, 2);
    EXPECT_EQ(model.MotionStep, 0);
    EXPECT_EQ(model.MotionT, 0.0f);
    model.Morph(in);
    model.Morph(in);
    EXPECT_GT(Positions()[0].x, original[0].x);  // the creature moves on
  }
  // A motion of more steps than slots plays up to the last slot and ends there.
  random = MotionRandom();
  env.MotionSteps[3] = 25;
  env.MotionRates[3] = 26.0f;  // one step a frame
  env.MotionKeys[3].fill(1);
  auto in = Inputs(0.1f);
  model.StartMotion(in);
  int last_step = 0;
  for (int frame = 0; frame < 40 && model.MotionRow == 3; ++frame) {
    last_step = model.MotionStep;
    model.Morph(in);
  }
  EXPECT_EQ(last_step, 19);
  EXPECT_EQ(model.MotionRow, 2);
}

// On a model large enough to be split over the threads, each key shape gives every face corner its own
// position, so the corners of one vertex disagree: the last corner naming a vertex decides it, a corner
// pointing past the positions is passed over, and the bytes are the same on any number of threads.
TEST(MorphLarge, TheLastCornerOfAVertexDecidesItOnAnyNumberOfThreads) {
  test::TempDir root;
  root.Write("model.x", xfile::WriteTextXFile(test::FanMesh(300, 4500)));
  std::unique_ptr<gfx::Device> device = test::LoadingDevice();
  MotionArray env;
  for (auto& alternative : env.MotionSelect) alternative.fill(2);
  env.MotionSteps[2] = 4;
  env.MotionRates[2] = 1.0f;
  env.MotionKeys[2] = {0, 1, 0, 1, 0};
  // The model's vertex bytes after two frames of the morph on this many threads.
  auto morph_on = [&](unsigned threads) -> std::vector<std::byte> {
    os::SetThreadCount(threads);
    MyXOBJ model;
    model.Init();
    EXPECT_TRUE(model.Load(*device, root / "model.x", kMeshLoadFlags));
    if (!model.Loaded) return {};
    const size_t corners = model.NumIndices;
    std::vector<std::uint16_t> index(corners);
    std::memcpy(index.data(), model.IndexBuffer->Data(), 2 * corners);
    std::vector<std::unique_ptr<MyMotionOBJ>> keys;
    for (int k = 0; k < 2; ++k) {
      std::vector<std::uint16_t> own(corners);
      std::vector<float> positions(3 * corners);
      for (size_t j = 0; j < corners; ++j) {
        own[j] = static_cast<std::uint16_t>(j);
        positions[3 * j] = static_cast<float>(j) * 0.001f + static_cast<float>(k);
        positions[3 * j + 1] = static_cast<float>(j % 7) * (k == 0 ? 1.0f : -1.0f);
        positions[3 * j + 2] = 0.25f;
      }
      keys.push_back(std::make_unique<MyMotionOBJ>());
      keys.back()->Clear();
      keys.back()->Fill(std::move(own), std::move(positions));
    }
    // The last corner of vertex 5 points past the positions in the second key shape (changed after the
    // fit was judged, as a damaged record could be).
    size_t last_of_5 = 0;
    for (size_t j = 0; j < corners; ++j)
      if (index[j] == 5) last_of_5 = j;
    keys[1]->Indices[last_of_5] = static_cast<std::uint16_t>(corners + 3);
    int multi_pass = 0;
    MotionRandom random;
    MorphInputs in{env, keys, 0.1f, 1.0f, 0, multi_pass, random};
    model.StartMotion(in);
    model.Morph(in);  // t = 0
    const double w1 = model.MotionT, w0 = 1.0 - w1;
    model.Morph(in);
    // Corner by corner in order, the last valid one written.
    std::vector<std::array<float, 3>> expected(model.NumVertices);
    std::vector<bool> written(model.NumVertices, false);
    const MyMotionOBJ& a = *keys[0];
    const MyMotionOBJ& b = *keys[1];
    for (size_t j = 0; j < corners; ++j) {
      if (b.Indices[j] >= corners) continue;
      for (int c = 0; c < 3; ++c)
        expected[index[j]][static_cast<size_t>(c)] = static_cast<float>(
            a.Positions[3 * size_t{a.Indices[j]} + static_cast<size_t>(c)] * w0 +
            b.Positions[3 * size_t{b.Indices[j]} + static_cast<size_t>(c)] * w1);
      written[index[j]] = true;
    }
    EXPECT_TRUE(written[5]);
    for (std::uint32_t v = 0; v < model.NumVertices; ++v) {
      if (!written[v]) continue;
      float p[3];
      std::memcpy(p, model.VertexBuffer->Data() + v * sizeof(gfx::MeshVertex), sizeof p);
      EXPECT_EQ(0, std::memcmp(p, expected[v].data(), sizeof p)) << "vertex " << v << " on " << threads << " threads";
    }
    const std::byte* data = model.VertexBuffer->Data();
    return {data, data + model.VertexBuffer->Size()};
  };
  const std::vector<std::byte> alone = morph_on(1);
  EXPECT_FALSE(alone.empty());
  EXPECT_EQ(alone, morph_on(2));
  EXPECT_EQ(alone, morph_on(3));
  os::SetThreadCount(os::DefaultThreadCount());
}

}  // namespace
