/*
 * Drives a headless viewer session through Open Folder and Open Recent, then tests the
 * recent-folders list functions on their own. The fixture writes two start folders, the second
 * with camera distance 7, and starts in the first. It points the recent list at a file under a
 * third folder, so each test must build its session after these options are set.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Unit1.h"
#include "app/recent_folders.h"
#include "session/headless.h"
#include "platform/os/path.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

// std::filesystem::canonical resolves symlinks and dot parts, so a folder compares equal however
// its path was spelt; the folder must exist.
std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

class OpenCommands : public ::testing::Test {
 protected:
  OpenCommands() {
    test::WriteScene(first, 10);
    test::WriteScene(second, 10, "[ENV]\r\nDist=7\r\n");
    options.RecentFoldersFile = config / "korvel-view/recent-folders.txt";
  }
  std::vector<std::string> RecentCaptions() {
    std::vector<std::string> captions;
    for (const ui::MenuItem* item : session->Form().FileRecent.Items) captions.push_back(item->Caption);
    return captions;
  }

  test::TempDir first, second, config;
  test::CurrentDirScope cwd{first.Path()};
  session::HeadlessOptions options;
  // Declared last, so it is destroyed before the folders and the directory scope it relies on.
  std::unique_ptr<session::HeadlessSession> session;
};

TEST_F(OpenCommands, OpenFolderRestartsThereAndOpenRecentGoesBack) {
  session = std::make_unique<session::HeadlessSession>(options);
  session->Start();
  EXPECT_EQ(RecentCaptions(), std::vector<std::string>{Canonical(first.Path())});

  session->SetChosenFolder(second.Path());
  ASSERT_TRUE(session->ShortCut(ui::CtrlKey('O')));
  EXPECT_EQ(Canonical(os::GetCurrentDir()), Canonical(second.Path()));
  EXPECT_EQ(session->GetViewer().State.Dist, 7.0f);
  // Opening second puts it at the head of the list and pushes first down to the second item.
  EXPECT_EQ(RecentCaptions(), (std::vector<std::string>{Canonical(second.Path()), Canonical(first.Path())}));

  // FileRecent2 is the second item, first's folder; choosing it restarts there with scene 10's
  // distance 4 and moves first back to the head.
  ASSERT_TRUE(session->ClickMenu("FileRecent2"));
  EXPECT_EQ(Canonical(os::GetCurrentDir()), Canonical(first.Path()));
  EXPECT_EQ(session->GetViewer().State.Dist, 4.0f);
  EXPECT_EQ(RecentCaptions(), (std::vector<std::string>{Canonical(first.Path()), Canonical(second.Path())}));
  EXPECT_TRUE(session->MessageBoxes().empty());
}

TEST_F(OpenCommands, ACancelledChoiceOpensNothing) {
  session = std::make_unique<session::HeadlessSession>(options);
  session->Start();
  const Viewer* before = &session->GetViewer();
  // An empty choice stands for a cancelled dialog: the viewer object keeps its address and the
  // title names no folder.
  session->SetChosenFolder("");
  ASSERT_TRUE(session->ClickMenu("FileOpen"));
  EXPECT_EQ(&session->GetViewer(), before);
  EXPECT_EQ(session->Form().Caption, "Korvel Viewer");
}

// The list is the user's file: whatever it holds, at most eight absolute folders come out, newest first.
TEST(RecentFolders, KeepsEightAbsoluteFoldersNewestFirst) {
  test::TempDir dir;
  const std::string file = dir / "korvel-view/recent-folders.txt";
  EXPECT_TRUE(ReadRecentFolders(file).empty());
  EXPECT_TRUE(ReadRecentFolders("").empty());
  // Only /a and /d come back; the relative line, the blank line, the line with a control byte, the
  // repeated /a and /c with its carriage return are all dropped.
  dir.Write("korvel-view/recent-folders.txt", "relative\n/a\n\n/b\x01x\n/a\n/c\r\n/d");
  EXPECT_EQ(ReadRecentFolders(file), (std::vector<std::string>{"/a", "/d"}));

  // After /f1 to /f10 and then /f5 again, /f5 moves to the head and only eight are kept, so /f2
  // and /f1 fall off.
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(RememberRecentFolder(file, "/f" + std::to_string(i)));
  ASSERT_TRUE(RememberRecentFolder(file, "/f5"));
  EXPECT_EQ(ReadRecentFolders(file),
            (std::vector<std::string>{"/f5", "/f10", "/f9", "/f8", "/f7", "/f6", "/f4", "/f3"}));
  EXPECT_FALSE(RememberRecentFolder(file, "not/absolute"));
  EXPECT_FALSE(RememberRecentFolder("", "/a"));
}

}  // namespace
