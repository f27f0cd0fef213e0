/*
 * Tests the render verb and its script language: ParseScript on good and bad texts, then whole
 * runs through test::RunKorvel in a temporary scene folder made the current directory. The runs
 * are judged by exit code, stderr, and the state JSON and PNG files a script writes. Code 2 marks
 * a bad invocation; code 1 marks a script step or an export that could not be done.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "formats/xfile/xfile_writer.h"
#include "frontends/cli/cli.h"
#include "mesh/mesh_fixture.h"
#include "platform/os/thread_pool.h"
#include "session/script.h"
#include "support/run_korvel.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

using Result = test::KorvelResult;

Result Korvel(const std::vector<std::string>& args) { return test::RunKorvel(args); }

TEST(CliScript, ParsesEveryCommandAndNamesTheFirstBadLine) {
  const auto ok = session::ParseScript(
      "# a comment\n"
      "idle 3\r\n"
      "clock 20   # per pass\n"
      "key NUM3\n"
      "key f5\n"
      "shortcut Ctrl+Q\n"
      "menu OptionDebug\n"
      "cursor 620 30\n"
      "down left 10 20 shift\n"
      "move 11 21 left right\n"
      "up left 11 21\n"
      "wheel down\n"
      "timer 2\n"
      "shot out.png\n"
      "state s.json\n");
  // The streamed message is only evaluated when the assertion fails, that is when Error holds a
  // value.
  ASSERT_FALSE(ok.Error.has_value()) << ok.Error->Message;
  // Fifteen lines give 14 commands: the comment-only line yields none, and the trailing "# per
  // pass" is dropped from its command.
  ASSERT_EQ(ok.Commands.size(), 14u);
  // Commands[2] comes from "key NUM3" and Commands[3] from "key f5"; the lower-case name is
  // accepted.
  EXPECT_EQ(ok.Commands[2].Key, 0x63);
  EXPECT_EQ(ok.Commands[3].Key, 0x74);
  // Ctrl+Q parses to 0x4000 plus the letter's code.
  EXPECT_EQ(ok.Commands[4].Shortcut, 0x4000 + 'Q');
  // Commands[7] is the "down" line, whose "shift" becomes ssShift; the "move" line's two button
  // names combine as flags.
  EXPECT_EQ(ok.Commands[7].Shift, ui::ssShift);
  EXPECT_EQ(ok.Commands[8].Shift, ui::ssLeft | ui::ssRight);
  EXPECT_EQ(ok.Commands[1].Line, 3);

  const std::pair<const char*, int> bad[] = {
      {"idle 1\nfly 3\n", 2},   {"idle\n", 1},         {"idle -1\n", 1},      {"idle 1000000000\n", 1},
      {"key F13\n", 1},        {"key NUM10\n", 1},     {"shortcut Hyper+Q\n", 1}, {"down left 1\n", 1},
      {"down left 1 2 3\n", 1}, {"move 1 2 shift up\n", 1}, {"wheel sideways\n", 1}, {"cursor 1\n", 1},
      {"shot\n", 1},
  };
  for (const auto& [text, line] : bad) {
    const auto parsed = session::ParseScript(text);
    ASSERT_TRUE(parsed.Error.has_value()) << text;
    EXPECT_EQ(parsed.Error->Line, line) << text;
    EXPECT_NE(parsed.Error->Message.find("line " + std::to_string(line)), std::string::npos);
  }
}

TEST(CliRender, RunsTheScriptAndWritesStateAndPicture) {
  test::TempDir root;
  test::WriteScene(root, 10);
  // Writes state after 22 frames, takes a shot, closes with Ctrl+Q and writes state again to show
  // the closed flag; --out writes last.png when the run ends.
  root.Write("run.txt", "idle 22\ntimer 1\nstate state.json\nshot frame.png\nshortcut Ctrl+Q\nstate closed.json\n");
  test::CurrentDirScope cwd(root.Path());
  const Result r = Korvel({"render", "--script", "run.txt", "--out", "last.png"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string state = root.Read("state.json");
  EXPECT_NE(state.find("\"FrameCount\": 22"), std::string::npos);
  EXPECT_NE(state.find("\"FrameTime\": 0.017238"), std::string::npos);
  EXPECT_NE(state.find("\"Scene:10\""), std::string::npos);
  EXPECT_NE(state.find("\"OptionMenuVisible\": false"), std::string::npos);
  EXPECT_NE(root.Read("closed.json").find("\"Closed\": true"), std::string::npos);
  // The three letters after the PNG signature's first byte read "PNG".
  for (const char* png : {"frame.png", "last.png"}) EXPECT_EQ(root.Read(png).substr(1, 3), "PNG") << png;
}

TEST(CliRender, TheThreadCountLeavesThePictureAlone) {
  test::TempDir root;
  test::WriteScene(root, 10);
  root.Write("run.txt", "idle 5\n");
  test::CurrentDirScope cwd(root.Path());
  // Renders the same five frames with one and with three threads; the two files must match byte
  // for byte.
  for (const char* threads : {"1", "3"}) {
    const std::string out = std::string(threads) + ".png";
    const Result r = Korvel({"render", "--script", "run.txt", "--threads", threads, "--out", out});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  EXPECT_EQ(root.Read("1.png"), root.Read("3.png"));
  // Puts the thread pool back to its default count, since a run with --threads may leave it at 3.
  os::SetThreadCount(os::DefaultThreadCount());
}

TEST(CliRender, BadInvocationsExitWithTwo) {
  test::TempDir root;
  root.Write("bad.txt", "idle 1\njump\n");
  test::CurrentDirScope cwd(root.Path());
  // Each must exit with 2 and say something on stderr; thread counts of 0, 1.5 and 257 are
  // refused, while 1 and 3 pass above.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"paint"},
      {"render", "--frobnicate", "1"},
      {"render", "--script"},
      {"render", "--script", "missing.txt"},
      {"render", "--script", "bad.txt"},
      {"render", "--device", "vulkan"},
      {"render", "--root", "no-such-dir"},
      {"render", "--clock-start", "-5"},
      {"render", "--threads", "0"},
      {"render", "--threads", "1.5"},
      {"render", "--threads", "257"},
  };
  for (const auto& args : cases) {
    const Result r = Korvel(args);
    EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]) << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_NE(Korvel({"render", "--script", "bad.txt"}).err.find("line 2"), std::string::npos);
}

TEST(CliRender, StateTextsAreValidUtf8EvenFromShiftJisFiles) {
  test::TempDir root;
  test::WriteScene(root, 10);
  // A Shift-JIS step count that is not a number: the error shows it decoded.
  auto lines = test::MotionLines();
  lines[19] = "\x88\xea";  // "一"
  root.Write("dir10/motion.txt", test::CrLf(lines));
  root.Write("run.txt", "state state.json\n");
  test::CurrentDirScope cwd(root.Path());
  ASSERT_EQ(Korvel({"render", "--script", "run.txt"}).code, 0);
  // The state JSON holds the motion file's error with the Shift-JIS text converted to UTF-8.
  EXPECT_NE(root.Read("state.json").find("\"'一' は整数ではありません\""), std::string::npos);
}

TEST(CliRender, WhatDidNotHappenFailsTheRun) {
  test::TempDir root;
  test::WriteScene(root, 10);
  root.Write("develop.txt", "");
  test::CurrentDirScope cwd(root.Path());
  struct Case {
    const char* script;
    int code;
    const char* said;
  };
  // Each script with its exit code and a text stderr must hold; an empty text matches any stderr.
  // A missing field, button or grid, or a cell outside Grid2, fails the run with 1, while a hidden
  // button is only reported and the run exits with 0.
  const Case cases[] = {
      {"shortcut Ctrl+D\nedit LX 2\ncell Grid2 1 1 4\nclick CAP0\n", 0, ""},
      {"shortcut Ctrl+D\nedit Nothing 2\n", 1, "the editor has no edit field 'Nothing'"},
      {"shortcut Ctrl+D\ncell Grid3 1 1 4\n", 1, "the editor has no grid cell 'Grid3'"},
      {"shortcut Ctrl+D\ncell Grid2 6 0 4\n", 1, "the editor has no grid cell 'Grid2'"},
      {"click Nothing\n", 1, "the editor has no button 'Nothing'"},
      {"click EnvOK\n", 0, "cannot be used now"},  // there, but hidden: nothing happens
      {"shortcut Ctrl+D\nedit Dist x\nclick EnvOK\n", 1, "line 3: 'x' は浮動小数点数ではありません"},
  };
  for (const Case& c : cases) {
    root.Write("run.txt", c.script);
    const Result r = Korvel({"render", "--script", "run.txt"});
    EXPECT_EQ(r.code, c.code) << c.script << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.script << r.err;
  }
  // The key-shape export of a scene that is not there.
  const Result missing = Korvel({"export", "70"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("no scene folder dir70"), std::string::npos) << missing.err;
  // A scene folder holding a model exports it.
  root.Write("dir10/0.x", xfile::WriteTextXFile(test::FanMesh(6, 4)));
  EXPECT_EQ(Korvel({"export", "10"}).code, 0);
}

}  // namespace
