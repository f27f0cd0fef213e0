// Help opens wherever the viewer started, says where the page is when nothing can show it, and the
// dialogs sit on the main window.
#include <gtest/gtest.h>

#include "demo/help_page.h"
#include "frontends/qt/desktop_hooks.h"
#include "frontends/qt/help_page.h"
#include "qt/viewer_fixture.h"
#include "support/temp_dir.h"

namespace qttest {
namespace {

TEST(HelpPage, StartFolderThenInstalledCopyThenBuiltInPage) {
  const test::TempDir start, install, cache;
  const test::CurrentDirScope cwd(start.Path());
  const std::string bin = install / "usr/bin";
  const std::string cache_dir = cache / "xdg";

  // Nothing installed: the page built into the program, written to the cache.
  std::string page = qtfe::LocateHelpPage("help.html", bin, cache_dir);
  EXPECT_EQ(page, cache_dir + "/korvel-view/help.html");
  EXPECT_EQ(cache.Read("xdg/korvel-view/help.html"), demo::HelpPageHtml());

  install.Write("usr/share/doc/korvel-view/help.html", "installed");
  page = qtfe::LocateHelpPage("help.html", bin, cache_dir);
  EXPECT_EQ(page, install / "usr/share/doc/korvel-view/help.html");

  start.Write("help.html", "the folder's own");
  EXPECT_EQ(qtfe::LocateHelpPage("help.html", bin, cache_dir), "help.html");

  // Other documents are opened as named; no cache and no copy: nothing to open.
  EXPECT_EQ(qtfe::LocateHelpPage("notes.txt", bin, cache_dir), "notes.txt");
  const test::TempDir bare;
  const test::CurrentDirScope elsewhere(bare.Path());
  EXPECT_EQ(qtfe::LocateHelpPage("help.html", "", ""), "");
}

TEST(HelpPage, WhenNoProgramOpensItANoteSaysWhereItIs) {
  std::vector<std::string> opened, notes;
  auto open = [&](bool works) {
    return [&opened, works](const std::string& page) {
      opened.push_back(page);
      return works;
    };
  };
  auto note = [&](const std::string& text) { notes.push_back(text); };

  qtfe::OpenHelpPage("/usr/share/doc/korvel-view/help.html", open(true), note);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(notes.empty());

  qtfe::OpenHelpPage("/usr/share/doc/korvel-view/help.html", open(false), note);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("Open it in a web browser:\n/usr/share/doc/korvel-view/help.html"), std::string::npos)
      << notes[0];

  qtfe::OpenHelpPage("", open(true), note);
  EXPECT_EQ(opened.size(), 2u);  // nothing to hand to a program
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[1].find("could not be found"), std::string::npos);
}

class DialogTest : public ViewerFixture {};

TEST_F(DialogTest, DialogsAreCentredOnTheMainWindowOnceItShows) {
  StartViewer(false);
  EXPECT_EQ(qtfe::DialogParent(), nullptr);
  ShowWindow();
  EXPECT_EQ(qtfe::DialogParent(), &Window());
}

}  // namespace
}  // namespace qttest
