// Starting korvel-view anywhere: its command line, and the note for a start folder without scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontends/qt/command_line.h"
#include "frontends/qt/start_folder.h"
#include "support/temp_dir.h"

namespace qttest {
namespace {

using Action = qtfe::CommandLine::Action;

// Each case lists the arguments, the action, the start folder kept and the start of any error.
// After "--", anything is a folder, so "--help" there runs rather than shows help. A lone "-" is a
// folder too.
TEST(ViewCommandLine, TakesOneFolderHelpAndVersionAndRefusesTheRest) {
  const struct {
    std::vector<std::string> args;
    Action what;
    const char* folder;
    const char* error;  // the start of the one line for a refusal
  } cases[] = {
      {{}, Action::Run, "", ""},
      {{"scenes"}, Action::Run, "scenes", ""},
      {{"--", "-odd name"}, Action::Run, "-odd name", ""},
      {{"-"}, Action::Run, "-", ""},
      {{"--help"}, Action::Help, "", ""},
      {{"scenes", "-h"}, Action::Help, "scenes", ""},
      {{"--version"}, Action::Version, "", ""},
      {{"--fullscreen"}, Action::Refuse, "", "korvel-view: unknown option '--fullscreen'"},
      {{"-platform", "xcb"}, Action::Refuse, "", "korvel-view: unknown option '-platform'"},
      {{"a", "b"}, Action::Refuse, "", "korvel-view: one start folder at most"},
      {{""}, Action::Refuse, "", "korvel-view: the start folder is an empty name"},
      {{"--", "--help"}, Action::Run, "--help", ""},
  };
  for (const auto& c : cases) {
    const qtfe::CommandLine parsed = qtfe::ParseCommandLine(c.args);
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(parsed.What, c.what) << label;
    EXPECT_EQ(parsed.StartFolder, c.folder) << label;
    // rfind(text, 0) == 0 means Error begins with text. An empty expected text always passes, so
    // cases that run or show help do not check Error.
    EXPECT_EQ(parsed.Error.rfind(c.error, 0), 0u) << label << ": " << parsed.Error;
    if (c.what == Action::Refuse) {
      // A refusal is one line ending in its only newline. For example, "korvel-view: one start
      // folder at most\n" has find('\n') equal to size() - 1.
      EXPECT_EQ(parsed.Error.find('\n'), parsed.Error.size() - 1) << label << ": one line";
    }
  }
}

TEST(ViewCommandLine, HelpNamesTheFolderTheVersionAndTheUnpacedSwitch) {
  const std::string help = qtfe::ViewHelp();
  // The help must open with the usage line, while the other texts may appear anywhere.
  EXPECT_EQ(help.rfind("usage: korvel-view [FOLDER]", 0), 0u);
  for (const char* text : {"--version", "korvel-view-demo", "korvel demo DIR", "korvel import", "KORVEL_VSYNC=0"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

// Names match regardless of case ("DIR7", "Sys"), and only folders count. A "dir" name needs
// digits after it, so "dir", "dirx" and "dir1a" fail, as do plain files named "dir10" or "sys".
TEST(StartFolder, ScenesAreSysOrAnyDirNumberFolder) {
  const struct {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    bool holds;
  } cases[] = {
      {{}, {}, false},
      {{"sys"}, {}, true},
      {{"dir10"}, {}, true},
      {{"DIR7"}, {}, true},
      {{"Sys"}, {}, true},
      {{"dir", "dirx", "dir1a", "docs"}, {"dir10", "sys"}, false},  // files named so are no scenes
  };
  for (const auto& c : cases) {
    const test::TempDir dir;
    for (const std::string& folder : c.folders) std::filesystem::create_directory(dir / folder);
    for (const std::string& file : c.files) dir.Write(file, "");
    EXPECT_EQ(qtfe::HoldsScenes(dir.Path()), c.holds) << (c.folders.empty() ? "empty" : c.folders[0]);
  }
  // A folder that does not exist gives false rather than an error.
  EXPECT_FALSE(qtfe::HoldsScenes("/nonexistent/folder"));
}

// The note must open with the folder it looked in, followed by each of the three ways to get
// scenes.
TEST(StartFolder, TheNoteNamesTheFolderAndEveryWayToScenes) {
  const std::string note = qtfe::NoScenesNote("/home/someone");
  EXPECT_EQ(note.rfind("korvel-view: no scenes in /home/someone", 0), 0u) << note;
  for (const char* text : {"korvel-view-demo", "korvel demo DIR", "korvel import"})
    EXPECT_NE(note.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace qttest
