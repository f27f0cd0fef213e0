#include "frontends/qt/desktop_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "frontends/qt/folder_dialog.h"
#include "frontends/qt/help_page.h"
#include "frontends/qt/main_window.h"
#include "frontends/qt/render_panel.h"
#include "frontends/qt/qt_text.h"
#include "platform/os/shell.h"
#include "platform/os/user_folders.h"

namespace qtfe {

namespace {

// The window system's message box icon styles (the high nibble of the style).
constexpr unsigned kMbIconMask = 0xF0, kMbIconQuestion = 0x20, kMbIconWarning = 0x30, kMbIconInformation = 0x40;
constexpr int kIdOk = 1;

QMessageBox::Icon IconFor(unsigned style) {
  switch (style & kMbIconMask) {
    case ui::kMbIconError:
      return QMessageBox::Critical;
    case kMbIconQuestion:
      return QMessageBox::Question;
    case kMbIconWarning:
      return QMessageBox::Warning;
    case kMbIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

void ShowBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text) {
  QMessageBox box(icon, ToQString(caption), ToQString(text), QMessageBox::Ok, DialogParent());
  box.exec();
}

}  // namespace

QWidget* DialogParent() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (dynamic_cast<MainWindow*>(widget) != nullptr && widget->isVisible()) return widget;
  return nullptr;
}

ui::Point ScreenCursor() {
  QPoint at = QCursor::pos();
  // Over a grown picture the logic gets the screen point where the cursor would be on the picture at
  // its own size, so that what it computes from the window's place stays right.
  if (const auto* window = dynamic_cast<const MainWindow*>(DialogParent())) {
    const RenderPanel* panel = window->Panel();
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    at = origin + panel->ToLogical(at - origin);
  }
  return {at.x(), at.y()};
}

void InstallDesktopHooks(ui::Application& app) {
  app.ShowErrorHook = [&app](const std::string& text) { ShowBox(QMessageBox::Critical, app.Title, text); };
  // The specified text stays the first line; the reason follows below it.
  app.ShowDetailedErrorHook = [&app](const std::string& text, const std::string& detail) {
    ShowBox(QMessageBox::Critical, app.Title, detail.empty() ? text : text + "\n\n" + detail);
  };
  app.MessageBoxHook = [](const std::string& text, const std::string& caption, unsigned style) {
    // Only the OK button is ever asked for.
    ShowBox(IconFor(style), caption, text);
    return kIdOk;
  };
  app.ProcessMessagesHook = nullptr;  // the Qt loop processes events between idle passes
  app.ShellOpenHook = [&app](const std::string& file) {
    const std::string page = LocateHelpPage(file, QCoreApplication::applicationDirPath().toStdString(), os::UserCacheDir());
    OpenHelpPage(page, os::ShellOpen, [&app](const std::string& note) { ShowBox(QMessageBox::Information, app.Title, note); });
  };
  app.CursorPosHook = ScreenCursor;
  app.ChooseFolderHook = [](const std::string& caption) {
    return ChooseFolderOrModel(DialogParent(), ToQString(caption), QDir::currentPath()).toStdString();
  };
  app.ChooseSaveFileHook = [](const std::string& caption, const std::string& suggested) {
    return QFileDialog::getSaveFileName(DialogParent(), ToQString(caption), ToQString(suggested),
                                        QStringLiteral("PNG pictures (*.png)"))
        .toStdString();
  };
}

void ShowFatalError(const ui::Application& app, const std::string& text) {
  ShowBox(QMessageBox::Critical, app.Title, text);
}

}  // namespace qtfe
