// The desktop's way into other folders: File > Open Folder..., a folder dropped on the window, the
// Scenes menu and the notice over the picture, through the Qt front end as a person works it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/Unit1.h"
#include "app/viewer_host.h"
#include "frontends/qt/desktop_hooks.h"
#include "frontends/qt/desktop_session.h"
#include "frontends/qt/folder_dialog.h"
#include "frontends/qt/front_end.h"
#include "frontends/qt/input_map.h"
#include "frontends/qt/main_window.h"
#include "frontends/qt/menu_mirror.h"
#include "frontends/qt/render_panel.h"
#include "frontends/qt/status_strip.h"
#include "platform/gfx/driver/driver.h"
#include "platform/os/clock.h"
#include "platform/os/path.h"
#include "qt/qstring_print.h"
#include "qt/viewer_fixture.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace qttest {
namespace {

std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

class DesktopSessionTest : public ::testing::Test {
 protected:
  DesktopSessionTest() {
    test::WriteScene(first, 10);
    test::WriteScene(first, 11);
    test::WriteScene(first, 20);
    test::WriteScene(second, 10, "[ENV]\r\nDist=7\r\n");
  }
  ~DesktopSessionTest() override {
    session.reset();
    host.reset();
  }

  void Start() {
    Platform platform;
    platform.Clock = &clock;
    platform.CreateDriver = [](unsigned version) { return gfx::CreateDriver(version, gfx::OpenGLUse::None); };
    platform.RecentFoldersFile = config / "korvel-view/recent-folders.txt";
    host = std::make_unique<ViewerHost>(platform);
    host->SetOnCreated([this](Viewer& viewer) {
      qtfe::InstallDesktopHooks(viewer.Application);
      viewer.Application.MessageBoxHook = [this](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return 1;
      };
      viewer.Application.ChooseFolderHook = [this](const std::string&) { return chosen; };
    });
    host->Start();
    session = std::make_unique<qtfe::DesktopSession>(*host, false);
    session->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  }
  qtfe::MainWindow& Window() { return session->Front().Window(); }
  TForm1& Form() { return *host->Current().Form1; }
  bool InFolder(const std::string& folder) { return Canonical(os::GetCurrentDir()) == Canonical(folder); }
  // Runs a menu entry as its action in the menu bar would.
  void Trigger(ui::MenuItem& item) {
    QAction* action = Window().Menu()->ActionFor(item);
    ASSERT_NE(action, nullptr) << item.Name;
    action->trigger();
  }

  test::TempDir first, second, config;
  test::CurrentDirScope cwd{first.Path()};
  os::ManualClock clock;
  std::string chosen;
  std::vector<std::string> boxes;
  std::unique_ptr<ViewerHost> host;
  std::unique_ptr<qtfe::DesktopSession> session;
};

TEST_F(DesktopSessionTest, OpenFolderRebindsTheWindowToTheRestartedViewer) {
  Start();
  chosen = second.Path();
  Trigger(Form().FileOpen);
  ASSERT_TRUE(WaitUntil([&] { return InFolder(second.Path()); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  EXPECT_EQ(&Window().Form(), &Form());
  const QString title = QStringLiteral("Korvel Viewer - ") + QString::fromStdString(std::filesystem::path(second.Path()).filename().string());
  EXPECT_EQ(Window().windowTitle(), title);
  EXPECT_EQ(host->Current().State.Dist, 7.0f);
  // The new window runs: its frames come, and its Open Recent lists both folders, newest first.
  const auto frames = host->Current().State.FrameCount;
  EXPECT_TRUE(WaitUntil([&] { return host->Current().State.FrameCount > frames + 2; }));
  ASSERT_EQ(Form().FileRecent.Items.size(), 2u);
  EXPECT_EQ(Form().FileRecent.Items[0]->Caption, Canonical(second.Path()));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DesktopSessionTest, AFolderDroppedOnTheWindowIsOpened) {
  Start();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(second.Path()))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &drop);
  ASSERT_TRUE(WaitUntil([&] { return InFolder(second.Path()); }));
  EXPECT_EQ(host->Current().State.Dist, 7.0f);

  // A web link is no folder: it is not taken.
  QMimeData link;
  link.setUrls({QUrl(QStringLiteral("https://example.org/scene.glb"))});
  QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
  refused.setAccepted(false);
  QApplication::sendEvent(&Window(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(DesktopSessionTest, TheScenesMenuListsTheFoldersAndLoadsAsTheKeypadWould) {
  Start();
  ASSERT_EQ(Form().ScenesMenu.Items.size(), 3u);
  EXPECT_EQ(Form().ScenesMenu.Items[0]->Caption, "10  dir10");
  EXPECT_EQ(Form().ScenesMenu.Items[2]->Caption, "20  dir20");
  EXPECT_TRUE(Form().ScenesMenu.Items[0]->Checked);
  Trigger(*Form().ScenesMenu.Items[1]);
  EXPECT_EQ(host->Current().State.SceneId, 11);
  EXPECT_EQ(host->Current().State.SceneGroup, 1);
  EXPECT_EQ(host->Current().State.SceneIndex, 1);
  EXPECT_EQ(Form().StatusBar1.Panels[3].Text, "Scene:11");
  EXPECT_TRUE(Form().ScenesMenu.Items[1]->Checked);
  EXPECT_FALSE(Form().ScenesMenu.Items[0]->Checked);
  // The keypad with Num Lock off: End is keypad 1, Insert keypad 0.
  QTest::keyClick(Window().windowHandle(), Qt::Key_Insert, Qt::KeypadModifier);
  EXPECT_EQ(host->Current().State.SceneId, 10);
  QTest::keyClick(Window().windowHandle(), Qt::Key_End, Qt::KeypadModifier);
  EXPECT_EQ(host->Current().State.SceneId, 11);
  QTest::keyClick(Window().windowHandle(), Qt::Key_1);  // the number row stays inert
  EXPECT_EQ(host->Current().State.SceneId, 11);
}

TEST_F(DesktopSessionTest, AnEmptyFolderExplainsItselfOverThePicture) {
  const test::TempDir empty;
  const test::CurrentDirScope in_empty(empty.Path());
  Start();
  QLabel* notice = Window().Notice();
  ASSERT_TRUE(WaitUntil([&] { return notice->isVisible(); }));
  EXPECT_TRUE(notice->text().contains(QString::fromStdString(os::GetCurrentDir())));
  EXPECT_TRUE(notice->text().contains(QStringLiteral("File > Open Folder...")));
  EXPECT_FALSE(Form().ScenesMenu.Enabled);
  chosen = first.Path();
  Trigger(Form().FileOpen);
  ASSERT_TRUE(WaitUntil([&] { return InFolder(first.Path()); }));
  EXPECT_FALSE(Window().Notice()->isVisible());
}

TEST_F(DesktopSessionTest, AGrownWindowScalesThePictureAndFullScreenComesAndGoes) {
  Start();
  qtfe::RenderPanel* panel = Window().Panel();
  ASSERT_EQ(panel->geometry(), QRect(0, 0, 640, 480));
  Window().resize(Window().width() + 640, Window().height() + 520);  // the client area: 1280 x 1019
  ASSERT_TRUE(WaitUntil([&] { return Window().ClientArea()->width() == 1280; }));
  // Twice the size, centred in the 1280 x 1000 above the status bar, which stays at the bottom.
  EXPECT_EQ(panel->geometry(), QRect(0, 20, 1280, 960));
  EXPECT_EQ(Window().Status()->geometry(), QRect(0, 1000, 1280, 19));
  EXPECT_EQ(panel->ToLogical(QPoint(1279, 959)), QPoint(639, 479));
  EXPECT_EQ(panel->ToLogical(QPoint(2, 3)), QPoint(1, 1));
  // The buttons at the right edge answer the cursor there, as at the design size.
  QCursor::setPos(panel->mapToGlobal(QPoint(1250, 100)));
  EXPECT_EQ(qtfe::ScreenCursor().X - panel->mapToGlobal(QPoint(0, 0)).x(), 625);

  Trigger(Form().ViewFullScreen);
  ASSERT_TRUE(WaitUntil([&] { return Window().isFullScreen(); }));
  QTest::keyClick(Window().windowHandle(), Qt::Key_Escape);
  ASSERT_TRUE(WaitUntil([&] { return !Window().isFullScreen(); }));
  EXPECT_FALSE(Form().ViewFullScreen.Checked);
  Trigger(Form().ViewActualSize);
  ASSERT_TRUE(WaitUntil([&] { return panel->geometry() == QRect(0, 0, 640, 480); }));
  EXPECT_EQ(Window().ClientArea()->size(), QSize(640, 499));
}

// File > Open Folder...'s dialog takes a folder or a model file (a name that is neither, Qt's own
// dialog refuses with its own message).
TEST(FolderOrModelDialog, TakesAFolderOrAModel) {
  test::TempDir dir;
  dir.Write("scenes/dir10/env.ini", "");
  dir.Write("creature.glb", "x");
  for (const std::string& path : {dir / "scenes", dir / "creature.glb"}) {
    qtfe::FolderOrModelDialog dialog(nullptr, QStringLiteral("Open Folder"), QString::fromStdString(dir.Path()));
    EXPECT_TRUE(dialog.Chosen().isEmpty());
    dialog.selectFile(QString::fromStdString(path));
    dialog.accept();
    EXPECT_EQ(dialog.Chosen().toStdString(), path);
  }
}

// The narrow last status panel widens over the empty rest of the bar for a save's longer note.
TEST_F(DesktopSessionTest, TheLastStatusPanelWidensForALongerText) {
  Start();
  QLabel& last = *Window().Status()->Section(4);
  ASSERT_EQ(last.width(), 50);
  Form().StatusBar1.Panels[4].Text = "Saved dir10: env.ini, motion.txt, marray.txt";
  session->Front().Run([] {});
  EXPECT_GT(last.width(), 50);
  EXPECT_LE(last.x() + last.width(), 640);
  EXPECT_GE(last.width(), std::min(last.sizeHint().width(), 640 - last.x()));
}

TEST_F(DesktopSessionTest, SpacePausesTheAnimationForEveryone) {
  Start();  // no develop.txt: the Option menu and its Modify are hidden
  ASSERT_FALSE(Form().OptionMenu.Visible);
  QTest::keyClick(Window().windowHandle(), Qt::Key_Space);
  EXPECT_FALSE(host->Current().State.Modify);
  EXPECT_TRUE(Form().ViewPause.Checked);
  Trigger(Form().ViewPause);
  EXPECT_TRUE(host->Current().State.Modify);
  EXPECT_FALSE(Form().ViewPause.Checked);
}

}  // namespace
}  // namespace qttest
