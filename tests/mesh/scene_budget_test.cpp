// One memory budget through a scene's loads: each loader charges what it is about to hold, leaves out
// what does not fit (naming it), and keeps nothing charged for what it did not keep.
#include <gtest/gtest.h>

#include "formats/memory_budget.h"
#include "formats/texture/dds_writer.h"
#include "formats/xfile/xfile_writer.h"
#include "mesh/MyMotionOBJ.h"
#include "mesh/MyXOBJ.h"
#include "mesh/mesh_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 64;
constexpr std::uint64_t kTextureBytes = kSide * kSide * 4;
// What the fan mesh of 8 vertices and 6 faces is charged: its vertices as read and, per triangle,
// three indices, a material and three neighbours.
constexpr std::uint64_t kMeshBytes = 8 * sizeof(xfile::XVertex) + 6 * 7 * 4;

class SceneBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string texture = gfx::EncodeDds(gfx::Image(kSide, kSide, 0xFF808080));
    xfile::XMesh x = test::FanMesh(8, 6);
    x.Materials.clear();
    // a, b and c in turn, then a again: the file already decoded costs nothing more.
    for (const char* name : {"a.dds", "b.dds", "c.dds", "a.dds"}) {
      root.Write(name, texture);
      xfile::XMaterial m;
      m.Diffuse[0] = static_cast<float>(x.Materials.size());  // kept apart by the material merge
      m.TextureFileName = name;
      x.Materials.push_back(m);
    }
    x.FaceMaterials = {0, 1, 2, 3, 0, 1};
    root.Write("model.x", xfile::WriteBinaryXFile(x));
  }

  test::TempDir root;
  test::CurrentDirScope cwd{root.Path()};
  std::unique_ptr<gfx::Device> device = test::LoadingDevice();
};

TEST_F(SceneBudget, WhatDoesNotFitIsLeftOutInLoadOrderAndNamed) {
  formats::MemoryBudget budget(kMeshBytes + 2 * kTextureBytes + 100);
  MyXOBJ mesh;
  mesh.Init();
  ASSERT_TRUE(mesh.Load(*device, root / "model.x", kMeshLoadFlags, &budget));
  EXPECT_NE(mesh.Textures[0], nullptr);
  EXPECT_NE(mesh.Textures[1], nullptr);
  EXPECT_EQ(mesh.Textures[2], nullptr);
  EXPECT_EQ(mesh.Textures[3], mesh.Textures[0]);
  ASSERT_EQ(mesh.TextureErrors.size(), 1u);
  EXPECT_EQ(formats::Describe(mesh.TextureErrors[0]), "c.dds: left out: the scene's memory budget is spent");
  EXPECT_EQ(budget.Used(), kMeshBytes + 2 * kTextureBytes);

  // A key shape for the model's 18 corners needs 36 bytes of corners and 12 per vertex: more than the
  // 100 left. It is left out whole, and what it was charged first is given back.
  root.Write("dir10/0.vdt", std::string(12 * 200, '\0'));
  root.Write("dir10/1.idt", std::string(36, '\0'));
  root.Write("dir10/1.vdt", std::string(12, '\0'));
  std::string corners;  // 0 to 17, little-endian
  for (char v = 0; v < 18; ++v) corners += std::string{v, '\0'};
  root.Write("dir10/0.idt", corners);
  MyMotionOBJ spread, small;
  const SceneFolder folder(root.Path(), 10);
  const auto error = spread.Load(folder, 0, mesh.NumIndices, nullptr, &budget);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Problem, KeyShapeProblem::OverBudget);
  EXPECT_FALSE(spread.Loaded);
  EXPECT_EQ(budget.Used(), kMeshBytes + 2 * kTextureBytes);
  // One vertex fits: 36 + 12 bytes.
  EXPECT_FALSE(small.Load(folder, 1, mesh.NumIndices, nullptr, &budget));
  EXPECT_TRUE(small.Loaded);
  EXPECT_EQ(budget.Used(), kMeshBytes + 2 * kTextureBytes + 48);

  // A mesh that does not fit fails, is named, and holds nothing of the budget.
  MyXOBJ second;
  second.Init();
  EXPECT_FALSE(second.Load(*device, root / "model.x", kMeshLoadFlags, &budget));
  ASSERT_TRUE(second.LoadError);
  EXPECT_NE(DescribeMeshLoadError(*second.LoadError).find("memory budget"), std::string::npos);
  EXPECT_EQ(budget.Used(), kMeshBytes + 2 * kTextureBytes + 48);

  const std::string idt = folder.Path("0.idt");
  EXPECT_EQ(budget.LeftOut(), (std::vector<std::string>{"c.dds", idt, root / "model.x"}));
  EXPECT_EQ(formats::LeftOutLine(budget, [](const std::string& f) { return "<" + f + ">"; }),
            "Memory budget of 0 MB reached; left out: <c.dds> <" + idt + "> <" + (root / "model.x") + ">");
  EXPECT_EQ(formats::LeftOutLine(formats::MemoryBudget(), [](const std::string& f) { return f; }), "");
}

TEST_F(SceneBudget, WithoutABudgetEverythingLoadsAsBefore) {
  MyXOBJ mesh;
  mesh.Init();
  ASSERT_TRUE(mesh.Load(*device, root / "model.x", kMeshLoadFlags));
  for (const auto& texture : mesh.Textures) EXPECT_NE(texture, nullptr);
  EXPECT_TRUE(mesh.TextureErrors.empty());
}

}  // namespace
