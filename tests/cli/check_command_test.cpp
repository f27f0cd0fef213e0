/*
 * Runs the command-line check over scene folders built in a temporary root and reads what it
 * prints. WriteSoundScene builds a scene 10 that passes with exit code 0 and no output. Most tests
 * damage one part of that scene, run Check, and expect exit code 1 and a line naming the damaged
 * file and the reason. For textures that reason is the decoder's own, or a hint to move or rename
 * a file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "frontends/cli/cli.h"
#include "formats/texture/dds_writer.h"
#include "gfx/texture_builders.h"
#include "mesh/mesh_fixture.h"
#include "formats/xfile/xfile_writer.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"
#include "tools/key_shape_export.h"

namespace {

// A sound scene 10: model, background, two key shapes, every motion 0 -> 1 in one step.
void WriteSoundScene(const test::TempDir& root) {
  // Model, background and key shapes 0 and 1 are all the same fan mesh, so the key shapes have the
  // model's face corners.
  const std::string mesh = xfile::WriteTextXFile(test::FanMesh(5, 3));
  for (const char* name : {"dir10/model.x", "dir10/bg.x", "dir10/0.x", "dir10/1.x"}) root.Write(name, mesh);
  // The 216 lines hold 18 per motion: as the cases below show, motion m's step count is at index
  // 18*(m+1)+1, its rate at +2 and its key shape number at +4. So motions 1 to 11 get one step at
  // rate 1.0 towards key shape 1.
  std::vector<std::string> motion(216, "0");
  for (int m = 0; m < 11; ++m) {
    motion[static_cast<size_t>(18 * (m + 1) + 1)] = "1";
    motion[static_cast<size_t>(18 * (m + 1) + 2)] = "1.0";
    motion[static_cast<size_t>(18 * (m + 1) + 4)] = "1";
  }
  root.Write("dir10/motion.txt", test::CrLf(motion));
  // All 24 selections name motion 3; the bad selection case shows they are read as alternatives of
  // four points, index 6 being alternative 1, point 2.
  root.Write("dir10/marray.txt", test::CrLf(std::vector<std::string>(24, "3")));
  root.Write("dir10/env.ini", "[ENV]\r\nDist=3\r\n");
  // Writes the key shape files such as 1.idt and 1.vdt, which later cases delete or overwrite.
  ExportKeyShapes(root.Path(), 10);
}

// Returns the exit code together with stdout and stderr joined; an empty scene list leaves check
// to find the scene folders itself.
std::pair<int, std::string> Check(const std::string& root, std::vector<std::string> scenes = {"10"}) {
  std::ostringstream out, err;
  std::vector<std::string> args = {"check", "--root", root};
  args.insert(args.end(), scenes.begin(), scenes.end());
  const int code = cli::Run(args, out, err);
  return {code, out.str() + err.str()};
}

TEST(CliCheck, ASoundSceneHasNothingToReport) {
  test::TempDir root;
  WriteSoundScene(root);
  const auto [code, text] = Check(root.Path());
  EXPECT_EQ(code, 0) << text;
  EXPECT_EQ(text, "") << text;
}

TEST(CliCheck, EachProblemGetsALineNamingItsFile) {
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> damage;
    const char* expected;
  };
  // Makes a damage step that rewrites one line of a CRLF file: existing lines are read with their
  // carriage returns cut, missing ones are filled with 0 up to lines, and the line at index line
  // is replaced.
  auto replace_line = [](const char* file, size_t line, const char* text, size_t lines) {
    return [=](const test::TempDir& r) {
      std::vector<std::string> all(lines, "0");
      std::istringstream in(r.Read(file));
      std::string l;
      for (size_t i = 0; i < lines && std::getline(in, l); ++i) all[i] = l.substr(0, l.find('\r'));
      all[line] = text;
      r.Write(file, test::CrLf(all));
    };
  };
  const Case cases[] = {
      {"no model", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/model.x").c_str()); },
       "model.x: missing"},
      {"no background", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/bg.x").c_str()); },
       "bg.x: cannot be loaded"},
      {"no env.ini", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/env.ini").c_str()); },
       "env.ini: missing"},
      {"short motion.txt",
       [](const test::TempDir& r) { r.Write("dir10/motion.txt", test::CrLf(std::vector<std::string>(100, "1"))); },
       "dir10/motion.txt: line 101: リストのインデックスが範囲を超えています (100): the file ends before slot 7 of motion 4"},
      {"bad step count", replace_line("dir10/motion.txt", 18 * 4 + 1, "x", 216),
       "dir10/motion.txt: line 74: 'x' は整数ではありません: the step count of motion 3 is not a whole number"},
      {"bad rate", replace_line("dir10/motion.txt", 18 * 2 + 2, "fast", 216),
       "motion.txt: line 39: 'fast' は浮動小数点数ではありません: the rate of motion 1 is not a decimal number"},
      {"bad selection", replace_line("dir10/marray.txt", 6, "one", 24),
       "marray.txt: line 7: 'one' は整数ではありません: the motion of alternative 1, point 2 is not a whole number"},
      {"no marray.txt", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/marray.txt").c_str()); },
       "dir10/marray.txt: ファイル "},
      {"selection outside", replace_line("dir10/marray.txt", 2, "25", 24), "names motion 25, outside 0 to 19"},
      {"too many steps", replace_line("dir10/motion.txt", 18 * 4 + 1, "15", 216), "has 15 steps"},
      {"key number outside", replace_line("dir10/motion.txt", 18 * 4 + 4, "60", 216), "names key shape 60"},
      {"key shape missing", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/1.idt").c_str()); },
       "1.idt: key shape 1 (motion 3) is missing"},
      {"key shape without positions", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/1.vdt").c_str()); },
       "1.vdt: key shape 1 (motion 3) has no .vdt beside its .idt"},
      {"key shape naming a vertex past its positions",
       [](const test::TempDir& r) { r.Write("dir10/1.vdt", std::string(12, '\0')); },
       "1.idt: key shape 1 (motion 3) names vertex 4, its .vdt holds 1"},
      {"key shape of another model",
       [](const test::TempDir& r) { r.Write("dir10/1.idt", std::string(12, '\0')); },
       "1.idt: key shape 1 (motion 3) has 6 face corners, the model 9"},
      {"texture missing",
       [](const test::TempDir& r) {
         xfile::XMesh m = test::FanMesh(5, 3);
         m.Materials[0].TextureFileName = "dir10\\skin.dds";
         r.Write("dir10/bg.x", xfile::WriteTextXFile(m));
       },
       "bg.x: texture 'dir10\\skin.dds' cannot be loaded"},
      {"mesh without materials",
       [](const test::TempDir& r) {
         xfile::XMesh m = test::FanMesh(5, 3);
         m.Materials.clear();
         r.Write("dir10/bg.x", xfile::WriteTextXFile(m));
       },
       "bg.x: has no materials (draws nothing)"},
      {"model in centimetres",
       [](const test::TempDir& r) {
         // Scaling every coordinate by 100 gives the 100 units across that the report names, far
         // past the 1.61 the starting view shows at Dist 3.
         xfile::XMesh m = test::FanMesh(5, 3);
         for (xfile::XVertex& v : m.Vertices)
           for (float& c : v.Position) c *= 100.0f;
         r.Write("dir10/model.x", xfile::WriteTextXFile(m));
       },
       "model.x: is 100 units across; the starting view shows 1.61 at the point it looks at (Dist 3) and nothing "
       "past 100 from the eye, which parts of it pass as the camera turns: scaled to about 1.61 units across it fits"},
  };
  // Each case gets a fresh folder so one damage never shows up in the next.
  for (const Case& c : cases) {
    test::TempDir root;
    WriteSoundScene(root);
    c.damage(root);
    const auto [code, text] = Check(root.Path());
    EXPECT_EQ(code, 1) << c.name << "\n" << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
  }
}

// A texture that gives nothing is named with the decoder's reason, on the line of the mesh that names it.
TEST(CliCheck, ATextureProblemGivesTheDecodersReason) {
  // A 4 by 4 DDS from the writer; the cases cut it short, enlarge its height or leave the file
  // out.
  const std::string dds = gfx::EncodeDds(gfx::Image(4, 4, 0xFF808080));
  std::string huge = dds;
  huge[13] = '\x40';  // height 16,388: past the largest side
  struct Case {
    const char* mesh;     // the mesh whose first material names the texture
    const char* texture;  // the name as the mesh stores it
    std::string bytes;    // nothing: the file is not there
    const char* reason;
  };
  const Case cases[] = {
      {"model.x", "dir10\\skin.dds", dds.substr(0, 100), "the file ends early"},
      {"model.x", "dir10\\skin.dds", huge, "the image is empty or too large"},
      {"bg.x", "dir10\\sky.png", "a note, not a picture", "not a texture format the viewer reads"},
      {"bg.x", "dir10\\sky.bmp", "", "cannot read the file"},
  };
  for (const Case& c : cases) {
    test::TempDir root;
    WriteSoundScene(root);
    xfile::XMesh m = test::FanMesh(5, 3);
    m.Materials[0].TextureFileName = c.texture;
    root.Write(std::string("dir10/") + c.mesh, xfile::WriteTextXFile(m));
    std::string file = c.texture;
    // Index 5 is the backslash after dir10; turning it into a slash gives the path of the file. An
    // empty bytes value writes no file at all.
    file[5] = '/';
    if (!c.bytes.empty()) root.Write(file, c.bytes);
    const auto [code, text] = Check(root.Path());
    EXPECT_EQ(code, 1) << c.reason << "\n" << text;
    const std::string line = std::string("/dir10/") + c.mesh + ": texture '" + c.texture + "' cannot be loaded: " +
                             c.reason + " (drawn untextured)\n";
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
}

// A model the reader refuses: the line names the file once, in one form, then the place and reason.
TEST(CliCheck, AnUnreadableModelIsNamedOnceWithThePlaceInIt) {
  test::TempDir root;
  WriteSoundScene(root);
  root.Write("dir10/model.x", "xof 0303txt 0032\nMesh {\n 3;\n oops\n");
  const auto [code, text] = Check(root.Path());
  EXPECT_EQ(code, 1) << text;
  const std::size_t at = text.find("/dir10/model.x: cannot be loaded: line 3: ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string line = text.substr(at, text.find('\n', at) - at);
  // The line begins at /dir10/model.x, whose name ends by offset 14, so finding model.x again from
  // offset 20 would mean the path is named twice.
  EXPECT_EQ(line.find("model.x", 20), std::string::npos) << line;
  EXPECT_EQ(line.find('\\'), std::string::npos) << line;

  std::ostringstream out, err;
  EXPECT_EQ(cli::Run({"info", root / "dir10/model.x"}, out, err), 1);
  EXPECT_EQ(err.str().rfind("korvel info: " + root / "dir10/model.x" + ": line 3: ", 0), 0u) << err.str();
  // The message begins with korvel info: (13 characters), the root and /dir10/model.x (14), so
  // searching from root size plus 30 looks only past that first naming.
  EXPECT_EQ(err.str().find("model.x", 30 + root.Path().size()), std::string::npos) << err.str();
}

// Folders copied from real files: the texture lies beside the model, or under another name. The line
// says which move or rename makes it load.
TEST(CliCheck, ATextureElsewhereGetsTheMoveOrRenameThatFixesIt) {
  const std::string dds = gfx::EncodeDds(gfx::Image(4, 4, 0xFF808080));
  struct Case {
    const char* texture;  // the name as model.x stores it
    const char* file;     // where the file lies, below the start folder
    const char* hint;
  };
  // In the first case the texture lies beside the model while the viewer looks under the start
  // folder. The other cases find a file of another name or case and give the rename or move to the
  // stored name, with its backslash turned into a slash.
  const Case cases[] = {
      {"skin.dds", "dir10/skin.dds", "dir10/skin.dds lies beside the model: move it to skin.dds (the viewer looks there)"},
      {"dir10\\skin.bmp", "dir10/skin.dds", "dir10/skin.dds is there instead: rename it to dir10/skin.bmp"},
      {"tex\\skin.tga", "dir10/Skin.dds", "dir10/Skin.dds is there instead: move it to tex/skin.tga"},
  };
  for (const Case& c : cases) {
    test::TempDir root;
    WriteSoundScene(root);
    xfile::XMesh m = test::FanMesh(5, 3);
    m.Materials[0].TextureFileName = c.texture;
    root.Write("dir10/model.x", xfile::WriteTextXFile(m));
    root.Write(c.file, dds);
    const auto [code, text] = Check(root.Path());
    EXPECT_EQ(code, 1) << text;
    const std::string line = std::string("texture '") + c.texture + "' cannot be loaded: cannot read the file (drawn untextured); " + c.hint + "\n";
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
}

// A texture the viewer shows although its file is damaged is named with libjpeg's warning.
TEST(CliCheck, ADamagedTextureThatStillDecodesGivesTheDecodersWarning) {
  test::TempDir root;
  WriteSoundScene(root);
  xfile::XMesh m = test::FanMesh(5, 3);
  m.Materials[0].TextureFileName = "dir10\\skin.jpg";
  root.Write("dir10/model.x", xfile::WriteTextXFile(m));
  std::string jpeg = test::kProgressiveJpeg;
  // Two stray bytes go just before the FF DA start-of-scan marker; libjpeg warns about them yet
  // still decodes the image.
  jpeg.insert(jpeg.find("\xFF\xDA"), "\x01\x02");
  root.Write("dir10/skin.jpg", jpeg);
  const auto [code, text] = Check(root.Path());
  EXPECT_EQ(code, 1) << text;
  EXPECT_NE(text.find("/dir10/model.x: texture 'dir10\\skin.jpg' is damaged: Corrupt JPEG data: 2 extraneous bytes "
                      "before marker 0xda (drawn as the decoder read it)\n"),
            std::string::npos)
      << text;
}

// Without scene numbers every folder named as a scene is checked, in number order; other folders and
// files are not scenes.
TEST(CliCheck, WithoutSceneNumbersEverySceneFolderIsChecked) {
  test::TempDir root;
  WriteSoundScene(root);
  // dir30 holds only env.ini, so its model is missing; dir7 holds an empty model that cannot be
  // loaded.
  root.Write("dir30/env.ini", "");
  root.Write("dir7/model.x", "");
  root.Write("dir07/model.x", "");
  root.Write("sys/model.x", "");
  root.Write("dir99", "a file, not a folder");
  const auto [code, text] = Check(root.Path(), {});
  EXPECT_EQ(code, 1) << text;
  // dir07, with its leading zero, is not checked, and the sound dir10 reports nothing.
  EXPECT_EQ(text.find("dir07"), std::string::npos) << text;
  EXPECT_EQ(text.find("dir99"), std::string::npos) << text;
  EXPECT_EQ(text.find("dir10"), std::string::npos) << text;  // sound
  const size_t seven = text.find("/dir7/model.x: cannot be loaded: "), thirty = text.find("/dir30/model.x: missing");
  EXPECT_NE(seven, std::string::npos) << text;
  EXPECT_NE(thirty, std::string::npos) << text;
  // Number order puts 7 before 30, although dir30 sorts before dir7 as text.
  EXPECT_LT(seven, thirty) << text;

  test::TempDir empty;
  const auto [none_code, none_text] = Check(empty.Path(), {});
  // A root without scene folders fails with 1; a scene argument that is not a number gives 2.
  EXPECT_EQ(none_code, 1);
  EXPECT_NE(none_text.find("no scene folder"), std::string::npos) << none_text;
  EXPECT_EQ(Check(root.Path(), {"10", "x"}).first, 2);
}

}  // namespace
