/*
 * Builds and tears down the viewer that the Qt tests drive. StartViewer must run before ShowWindow
 * or any accessor: it enters the temporary folder, gives the viewer a platform with the manual
 * clock and a device choice, and replaces the application's hooks with recorders into errors_,
 * boxes_ and opened_. Only then does it start the viewer and build the front end on it.
 */
#include "qt/viewer_fixture.h"

#include <QTest>

#include "frontends/qt/render_panel.h"
#include "platform/gfx/driver/driver.h"

namespace qttest {

ViewerFixture::~ViewerFixture() {
  // The window goes before the viewer it mirrors; the folder is left before it is removed.
  front_.reset();
  viewer_.reset();
  cwd_.reset();
}

void ViewerFixture::StartViewer(bool develop, bool opengl) {
  if (develop) dir_.Write("develop.txt", "");
  cwd_ = std::make_unique<test::CurrentDirScope>(dir_.Path());

  Platform platform;
  platform.Clock = &clock_;
  if (opengl) {
    platform.CreateDriver = [](unsigned version) { return gfx::CreateDriver(version, gfx::OpenGLUse::Any); };
    platform.PanelNativeWindow = [this]() -> std::uintptr_t {
      // The device may ask for the panel's window before front_ is assigned, which happens after
      // Start, so the lambda returns 0 until the front end exists.
      return front_ ? front_->Window().Panel()->NativeWindowForDevice() : 0;
    };
  } else {
    // Pictures from the reference device.
    platform.CreateDriver = [](unsigned version) { return gfx::CreateDriver(version, gfx::OpenGLUse::None); };
  }
  viewer_ = std::make_unique<Viewer>(platform);
  ui::Application& app = viewer_->Application;
  app.ShowErrorHook = [this](const std::string& text) { errors_.push_back(text); };
  app.MessageBoxHook = [this](const std::string& text, const std::string& caption, unsigned style) {
    boxes_.push_back({text, caption, style});
    // Every message box is answered with 1 without anything being shown.
    return 1;
  };
  app.ShellOpenHook = [this](const std::string& file) { opened_.push_back(file); };
  app.ProcessMessagesHook = [this] {
    if (in_pass_) in_pass_();
  };
  viewer_->Start();
  front_ = std::make_unique<qtfe::FrontEnd>(*viewer_);
}

void ViewerFixture::ShowWindow() {
  front_->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
}

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  return QTest::qWaitFor(condition, timeout_ms);
}

}  // namespace qttest
