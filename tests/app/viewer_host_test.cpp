#include <gtest/gtest.h>

#include <filesystem>

#include "app/Unit1.h"
#include "session/headless.h"
#include "platform/os/path.h"
#include "support/fake_driver.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

// Two start folders: the first with scene 10 and 20, the other with a scene 10 of its own camera.
class ViewerHostTest : public ::testing::Test {
 protected:
  ViewerHostTest() {
    test::WriteScene(first, 10);
    test::WriteScene(first, 20);
    first.Write("develop.txt", "");
    test::WriteScene(second, 10, "[ENV]\r\nDist=7\r\n");
    options.CreateDriver = [this](unsigned) { return test::MakeFakeDriver({}, log); };
  }
  ViewerState& State() { return session->GetViewer().State; }

  test::TempDir first, second;
  test::CurrentDirScope cwd{first.Path()};
  std::shared_ptr<test::FakeDriverLog> log = std::make_shared<test::FakeDriverLog>();
  session::HeadlessOptions options;
  std::unique_ptr<session::HeadlessSession> session;
};

TEST_F(ViewerHostTest, OpeningAFolderStartsAFreshViewerThereNamedInTheTitle) {
  session = std::make_unique<session::HeadlessSession>(options);
  session->Start();
  session->KeyUp(ui::key::F(2), 0);
  session->ShortCut(ui::CtrlKey('M'));
  session->Idle(3);
  ASSERT_EQ(State().SceneId, 20);
  ASSERT_FALSE(State().Modify);
  const size_t tries = log->Tries.size();  // one start's device set-up
  ASSERT_GT(tries, 0u);

  const auto opened = session->OpenFolder(second.Path());
  ASSERT_TRUE(opened.Opened) << opened.Reason;
  EXPECT_EQ(std::filesystem::canonical(os::GetCurrentDir()), std::filesystem::canonical(second.Path()));
  // Everything as at a new start: scene 10 of the new folder, its camera, the options' defaults.
  EXPECT_EQ(State().SceneId, 10);
  EXPECT_EQ(State().Dist, 7.0f);
  EXPECT_TRUE(State().Modify);
  EXPECT_FALSE(session->Form().OptionMenu.Visible);  // the new folder has no develop.txt
  EXPECT_TRUE(State().Active);
  EXPECT_EQ(State().FrameCount, 0u);
  EXPECT_EQ(session->Form().StatusBar1.Panels[3].Text, "Scene:10");
  EXPECT_EQ(session->Form().Caption, "Korvel Viewer - " + std::filesystem::path(second.Path()).filename().string());
  EXPECT_EQ(log->Tries.size(), 2 * tries);  // the device was set up again, once
  session->Idle(2);
  EXPECT_EQ(State().FrameCount, 2u);
  EXPECT_TRUE(session->Errors().empty());
}

TEST_F(ViewerHostTest, AFolderThatCannotBeOpenedChangesNothing) {
  session = std::make_unique<session::HeadlessSession>(options);
  session->Start();
  const size_t tries = log->Tries.size();
  const Viewer* before = &session->GetViewer();
  first.Write("plain.txt", "x");
  for (const std::string& folder : {first / "missing", first / "plain.txt", std::string()}) {
    const auto opened = session->OpenFolder(folder);
    EXPECT_FALSE(opened.Opened) << folder;
    EXPECT_EQ(opened.Reason.rfind(std::string("cannot open ") + (folder == first / "plain.txt" ? "" : "the folder ") + folder, 0), 0u)
        << opened.Reason;
    EXPECT_EQ(&session->GetViewer(), before);
    EXPECT_TRUE(State().Active);
    EXPECT_EQ(session->Form().Caption, "Korvel Viewer");
  }
  EXPECT_EQ(log->Tries.size(), tries);
}

// A handler of the running viewer asks; the restart comes once that handler has returned, and a
// folder that cannot be opened is explained in a message box.
TEST_F(ViewerHostTest, ARequestFromTheViewerIsDoneAfterItsHandler) {
  session = std::make_unique<session::HeadlessSession>(options);
  session->Start();
  session->GetViewer().RequestStartFolder(first / "missing");
  session->Idle(1);
  ASSERT_EQ(session->MessageBoxes().size(), 1u);
  EXPECT_EQ(session->MessageBoxes()[0].Text, "cannot open the folder " + (first / "missing") + ": there is no such folder");
  EXPECT_EQ(session->Form().Caption, "Korvel Viewer");

  session->GetViewer().RequestStartFolder(second.Path());
  EXPECT_EQ(session->Form().Caption, "Korvel Viewer");  // not inside the asking handler
  session->Idle(1);
  EXPECT_EQ(State().Dist, 7.0f);
  EXPECT_NE(session->Form().Caption, "Korvel Viewer");
}

}  // namespace
