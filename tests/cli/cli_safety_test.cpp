// The command line's safety rails: the version, a demo that never overwrites a folder unasked, an
// export that says when there is nothing to export, and a render that never writes an empty picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <variant>

#include "app/version.h"
#include "formats/texture/texture_file.h"
#include "frontends/cli/cli.h"
#include "support/run_korvel.h"
#include "support/scene_files.h"
#include "support/small_demo.h"
#include "support/temp_dir.h"

namespace {

using Result = test::KorvelResult;

Result Korvel(const std::vector<std::string>& args) { return test::RunKorvel(args); }

size_t EntryCount(const std::string& dir) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(CliVersion, PrintsTheBuildsVersion) {
  const Result r = Korvel({"--version"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, std::string("korvel ") + KorvelVersion() + "\n");
  EXPECT_EQ(r.err, "");
}

TEST(CliDemo, RefusesAFolderThatHoldsFilesUnlessForced) {
  const test::TempDir dir;
  dir.Write("mine/dir10/env.ini", "[ENV]\nDist=7\n");
  const Result refused = Korvel({"demo", dir / "mine"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("already holds files"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  // Nothing touched: the user's file as it was, nothing added.
  EXPECT_EQ(dir.Read("mine/dir10/env.ini"), "[ENV]\nDist=7\n");
  EXPECT_EQ(EntryCount(dir / "mine"), 2u);

  const Result forced = Korvel({"demo", "--force", dir / "mine"});
  ASSERT_EQ(forced.code, 0) << forced.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "mine/dir10/model.x"));

  // An empty folder takes the demo without asking (as does a new one, which the other demo tests write).
  std::filesystem::create_directory(dir / "empty");
  EXPECT_EQ(Korvel({"demo", dir / "empty"}).code, 0);
}

TEST(CliExport, SaysWhenThereIsNothingToExportAndExitsWithOne) {
  test::TempDir root;
  test::WriteScene(root, 10);                        // no key-shape models at all
  root.Write("dir20/3.x", "xof 0303txt 0032\nMesh {");  // a model that cannot be read
  struct Case {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"export", "--root", root.Path(), "40"}, "korvel export: no scene folder dir40 in "},
      {{"export", "--root", root.Path(), "10"}, "korvel export: dir10 holds no key-shape models"},
      {{"export", "--root", root.Path(), "20"}, "korvel export: dir20/3.x: "},
  };
  for (const Case& c : cases) {
    const Result r = Korvel(c.args);
    EXPECT_EQ(r.code, 1) << c.args.back();
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args.back() << ": " << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(root / "dir20/3.idt"));
}

TEST(CliRender, WithoutAScriptDrawsOnePassBeforeWritingThePicture) {
  const test::TempDir out;
  const Result r = Korvel({"render", "--root", test::SmallDemoRoot(), "--out", out / "first.PNG"});
  ASSERT_EQ(r.code, 0) << r.err;
  const gfx::TextureResult picture = gfx::LoadTextureFile(out / "first.PNG");
  ASSERT_TRUE(std::holds_alternative<gfx::Image>(picture));
  const gfx::Image& image = std::get<gfx::Image>(picture);
  ASSERT_EQ(image.Width, 640);
  ASSERT_EQ(image.Height, 480);
  // The top left corner shows the scene's backdrop or the clear colour, never the black of no frame.
  EXPECT_NE(image.Pixels[0] & 0xFFFFFFu, 0u);
}

TEST(CliRender, RefusesAnOutputThatIsNotPng) {
  const test::TempDir out;
  for (const char* name : {"shot.jpg", "shot", "shot.png.txt"}) {
    const Result r = Korvel({"render", "--root", test::SmallDemoRoot(), "--out", out / name});
    EXPECT_EQ(r.code, 2) << name;
    EXPECT_NE(r.err.find("--out writes PNG pictures only"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out / name)) << name;
  }
}

// A link planted where a run writes its outputs (the folder may be a stranger's) is not written
// through: --out, a script's shot and its state are refused and the link's target is untouched;
// --force asks for the link to be followed.
TEST(CliRender, WritesNoOutputThroughALinkUnlessForced) {
  const test::TempDir dir;
  dir.Write("home/notes.txt", "mine");
  dir.Write("script.txt", "idle 1\nshot shot.png\nstate state.json\n");
  for (const char* name : {"out.png", "shot.png", "state.json"})
    std::filesystem::create_symlink(dir / "home/notes.txt", dir / name);
  test::CurrentDirScope cwd(dir.Path());
  const std::vector<std::string> args = {"render", "--root", test::SmallDemoRoot(), "--script", "script.txt",
                                         "--out", "out.png"};
  const Result refused = Korvel(args);
  EXPECT_EQ(refused.code, 1);
  for (const char* name : {"out.png", "shot.png", "state.json"})
    EXPECT_NE(refused.err.find(dir / name + " is a link; nothing written through it"), std::string::npos)
        << name << ": " << refused.err;
  EXPECT_EQ(dir.Read("home/notes.txt"), "mine");

  std::vector<std::string> forced = args;
  forced.push_back("--force");
  const Result r = Korvel(forced);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(dir.Read("home/notes.txt"), "mine");
}

// Names come from strangers: whatever a verb prints, a control character in a name shows as an
// escape and never reaches the terminal.
TEST(CliOutput, EscapesControlCharactersInPrintedNames) {
  const test::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* shown;  // how the name's control characters are printed
  } cases[] = {
      {{"info", dir / "title\x1b]0;owned\x07.x"}, "title\\x1b]0;owned\\x07.x"},
      {{"check", "--root", dir / "red\x1b[31m\r\x7f"}, "red\\x1b[31m\\x0d\\x7f"},
      {{"export", "--root", dir / "csi\xc2\x9b" "2J", "10"}, "csi\\u009b2J"},
      {{"import", dir / "\x1b[2Jm.gltf", "--root", dir.Path(), "--scene", "10"}, "\\x1b[2Jm.gltf"},
  };
  for (const Case& c : cases) {
    const Result r = Korvel(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    for (const std::string& text : {r.out, r.err})
      for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_TRUE(byte >= 0x20 ? byte != 0x7F : byte == '\n') << static_cast<int>(byte);
      }
    EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos);
  }
  // Text that only looks like a C1 lead byte passes as it is.
  const Result accented = Korvel({"info", dir / "caf\xc3\xa9\xc2\xa0.x"});
  EXPECT_NE(accented.err.find("caf\xc3\xa9\xc2\xa0.x"), std::string::npos) << accented.err;
}

}  // namespace
