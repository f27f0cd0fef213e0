#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "formats/xfile/xfile_writer.h"
#include "mesh/MyMotionOBJ.h"
#include "mesh/mesh_fixture.h"
#include "session/headless.h"
#include "support/peak_memory.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

// Key-shape files a stranger's folder may hold: 255 MB each but sparse, 1 MB on disk for fifty. The
// position files are a few bytes over whole positions.
constexpr std::uint64_t kHuge = 255ull << 20;
constexpr std::uint64_t kHugePositions = kHuge + 4;
constexpr std::uint64_t kReadAllowance = 32ull << 20;
constexpr std::size_t kModelCorners = 9;  // test::FanMesh(5, 3)

void WritePair(const test::TempDir& root, int scene, int i, std::uint64_t idt, std::uint64_t vdt) {
  const std::string stem = root / ("dir" + std::to_string(scene) + "/" + std::to_string(i));
  test::WriteSparseFile(stem + ".idt", idt);
  test::WriteSparseFile(stem + ".vdt", vdt);
}

TEST(KeyShapeSizes, HugeFilesAreReadOnlyAsFarAsTheModelUsesThem) {
  test::TempDir root;
  root.Write("dir10/model.x", "");
  struct Kind {
    const char* name;
    std::uint64_t idt, vdt;
    bool fits;
  };
  // Zero corners all name vertex 0, so the first kind fits; the others cannot, by their sizes alone.
  const Kind kinds[] = {
      {"huge pair", kHuge, kHugePositions, true},
      {"few corners, huge positions", 4, kHugePositions, false},
      {"huge corners, no positions", kHuge, 0, false},
  };
  test::ResetPeakMemory();
  const std::uint64_t before = test::PeakMemoryBytes();
  for (int i = 0; i < kMotionObjectCount; ++i) {
    const Kind& kind = kinds[i % 3];
    WritePair(root, 10, i, kind.idt, kind.vdt);
    MyMotionOBJ key;
    key.Clear();
    key.Load(SceneFolder(root.Path(), 10), i, kModelCorners, nullptr);
    EXPECT_TRUE(key.Loaded) << kind.name;
    EXPECT_EQ(key.Fits(kModelCorners), kind.fits) << kind.name;
    EXPECT_LE(key.Indices.size(), kModelCorners) << kind.name;
    EXPECT_LE(key.Positions.size(), 3u) << kind.name;
    // One at a time, so that a loader that reads whole files stops here, not after fifty.
    ASSERT_LT(test::PeakMemoryBytes() - before, kReadAllowance) << kind.name;
  }
}

TEST(KeyShapeSizes, ASceneOfFiftyHugeKeyShapesLoadsInLittleMemory) {
  test::TempDir root;
  test::CurrentDirScope cwd{root.Path()};
  test::WriteScene(root, 10);
  root.Write("dir10/model.x", xfile::WriteTextXFile(test::FanMesh(5, 3)));
  // Half of them could fit by their sizes, half cannot; none is read beyond the model's corners.
  for (int i = 0; i < kMotionObjectCount; ++i) WritePair(root, 10, i, kHuge, i % 2 ? 0 : kHugePositions);
  session::HeadlessSession session;
  test::ResetPeakMemory();
  const std::uint64_t before = test::PeakMemoryBytes();
  session.Start();
  EXPECT_LT(test::PeakMemoryBytes() - before, 4 * kReadAllowance);
  EXPECT_EQ(session.Form().Memo1.Lines.size(), static_cast<size_t>(kMotionObjectCount));
  const ViewerState& s = session.GetViewer().State;
  ASSERT_TRUE(s.ModelMesh->Loaded);
  for (int i = 0; i < kMotionObjectCount; ++i)
    EXPECT_EQ(s.MotionObjects[static_cast<size_t>(i)]->Fits(s.ModelMesh->NumIndices), i % 2 == 0) << i;
}

}  // namespace
