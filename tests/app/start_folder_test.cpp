// A start folder that holds no scenes, or that is a scene folder itself, explains itself in the window.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Unit1.h"
#include "app/start_folder.h"
#include "session/headless.h"
#include "platform/os/path.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(StartFolderNotice, AnEmptyFolderSaysWhichAndWhatToDoWithoutWhiteSquares) {
  test::TempDir empty;
  const test::CurrentDirScope cwd(empty.Path());
  session::HeadlessSession session;
  session.Start();
  const TForm1& form = session.Form();
  ASSERT_TRUE(form.NoticeLabel.Visible);
  const std::string& notice = form.NoticeLabel.Caption;
  EXPECT_EQ(notice.rfind("No scenes in " + os::GetCurrentDir() + "\n", 0), 0u) << notice;
  EXPECT_NE(notice.find("File > Open Folder..."), std::string::npos);
  // The headless driver names no launcher: the advice names only what this build has.
  EXPECT_EQ(notice.find("korvel-view-demo"), std::string::npos);
  // The demo's logo and the cursor would be white squares: nothing but the grey picture is drawn.
  session.ClickMenu("DemoMenu");
  session.MoveCursor(620, 100);
  session.Idle(2);
  const gfx::Image frame = session.LastFrame();
  for (const auto& [x, y] : {std::pair{120, 390}, std::pair{620, 30}, std::pair{320, 240}})
    EXPECT_EQ(frame.At(x, y), session.LastFrame().At(5, 5)) << x << "," << y;
  // Ten seconds later the advice still shows: it is the folder's state, not a passing note.
  session.TimerTicks(100);
  EXPECT_TRUE(form.NoticeLabel.Visible);
}

TEST(StartFolderNotice, AdviceNamesTheCommandsThisBuildHas) {
  const auto none = NoScenesLines("/x", {});
  const auto both = NoScenesLines("/x", {true, true});
  EXPECT_EQ(both.size(), none.size() + 2);
  EXPECT_NE(both[both.size() - 2].find("korvel-view-demo"), std::string::npos);
  EXPECT_NE(both.back().find("korvel demo DIR"), std::string::npos);
}

TEST(StartFolderNotice, ASceneFolderOpensItsParentWithALineSayingSo) {
  test::TempDir root;
  test::WriteScene(root, 10);
  test::WriteScene(root, 20);
  const test::CurrentDirScope cwd(root / "dir20");
  session::HeadlessSession session;
  session.Start();
  EXPECT_EQ(fs::canonical(os::GetCurrentDir()), fs::canonical(root.Path()));
  EXPECT_EQ(session.Form().StatusBar1.Panels[3].Text, "Scene:10");
  ASSERT_TRUE(session.Form().NoticeLabel.Visible);
  EXPECT_NE(session.Form().NoticeLabel.Caption.find("is a scene folder"), std::string::npos);
  session.TimerTicks(50);  // a passing note: gone after five seconds
  EXPECT_FALSE(session.Form().NoticeLabel.Visible);
}

TEST(StartFolderScenes, SceneFoldersInNumberOrder) {
  test::TempDir root;
  for (const char* name : {"dir20", "DIR11", "dir10", "dir010", "dirx", "sys", "dir123456"})
    fs::create_directory(root / name);
  root.Write("dir30", "a file, no folder");
  std::vector<std::string> names;
  for (const SceneFolderEntry& e : ListSceneFolders(root.Path())) names.push_back(std::to_string(e.Id) + ":" + e.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"10:dir10", "11:DIR11", "20:dir20"}));
  EXPECT_TRUE(HoldsScenes(root.Path()));
  EXPECT_FALSE(IsSceneFolder(root.Path()));
  EXPECT_FALSE(IsSceneFolder(root / "dir10"));  // empty: no scene file in it
}

}  // namespace
