// korvel export-glb, then korvel import of what it wrote: every demo scene comes back with the same
// key shapes, the same motion tables, control points and starting view, and korvel check finds
// nothing in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo/demo_folder.h"
#include "formats/xfile/xfile.h"
#include "platform/os/file.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A file that does not load as a mesh records a failure naming its path and yields an empty mesh,
// so later size comparisons still run.
xfile::XMesh Load(const std::string& path) {
  auto read = xfile::LoadXFile(path);
  EXPECT_TRUE(std::holds_alternative<xfile::XMesh>(read)) << path;
  return std::holds_alternative<xfile::XMesh>(read) ? std::get<xfile::XMesh>(read) : xfile::XMesh{};
}

TEST(RoundTrip, EveryDemoSceneComesBackFromItsGlb) {
  const std::string& demo = test::DemoFolder();
  for (int scene : test::kDemoScenes) {
    SCOPED_TRACE(scene);
    const test::TempDir out, root;
    const std::string id = std::to_string(scene), glb = out / "scene.glb";
    const auto exported = test::RunKorvel({"export-glb", "--root", demo, id, glb});
    ASSERT_EQ(exported.code, 0) << exported.err;
    const auto imported = test::RunKorvel({"import", glb, "--root", root.Path(), "--scene", id});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // The exported models already fit the viewer, so import must not rescale them; a "scaled by"
    // note would mean every position differs by that factor.
    EXPECT_EQ(imported.out.find("scaled by"), std::string::npos) << imported.out;

    const std::string before = demo + "/dir" + id + "/", after = root / ("dir" + id + "/");
    // These three files must come back byte for byte; a file the demo lacks compares as the text
    // "missing".
    for (const char* file : {"env.ini", "motion.txt", "marray.txt"})
      EXPECT_EQ(root.Read("dir" + id + "/" + file), os::ReadWholeFile(before + file).value_or("missing")) << file;
    int shapes = 0;
    // Counts key shapes 0, 1, 2 and so on until the demo folder has no next file, comparing each
    // position to within 1e-5.
    for (int k = 0; fs::exists(before + std::to_string(k) + ".x"); ++k, ++shapes) {
      SCOPED_TRACE(k);
      const xfile::XMesh a = Load(before + std::to_string(k) + ".x"), b = Load(after + std::to_string(k) + ".x");
      ASSERT_EQ(a.Vertices.size(), b.Vertices.size());
      for (size_t v = 0; v < a.Vertices.size(); ++v)
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(a.Vertices[v].Position[c], b.Vertices[v].Position[c], 1e-5) << v;
    }
    EXPECT_GT(shapes, 1);
    // The import must not write a key shape beyond the demo's count, so "shapes" here names the
    // first file that must be absent.
    EXPECT_FALSE(fs::exists(after + std::to_string(shapes) + ".x"));
    // For the model only the material count is compared, and for bg.x only the vertex count.
    EXPECT_EQ(Load(after + "model.x").Materials.size(), Load(before + "model.x").Materials.size());
    EXPECT_EQ(Load(after + "bg.x").Vertices.size(), Load(before + "bg.x").Vertices.size());
    const auto check = test::RunKorvel({"check", "--root", root.Path(), id});
    EXPECT_EQ(check.code, 0) << check.out << check.err;
  }
}

}  // namespace
