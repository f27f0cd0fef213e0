#pragma once
// The application services on the desktop: message boxes, the desktop's file handler and the cursor.
#include <string>

class QWidget;

#include "platform/ui/application.h"

namespace qtfe {

// Message boxes and the folder dialog are centred on the main window; Help opens the page wherever the viewer started
// (help_page.h) and says where the page is when no program can open it.
void InstallDesktopHooks(ui::Application& app);

// The window dialogs are centred on: the main window while it shows, else none (the screen's centre).
QWidget* DialogParent();

// The cursor's position on the screen. The logic maps it into the window with the form's bounds,
// which the front end keeps equal to the window's (MainWindow::StoreBounds).
ui::Point ScreenCursor();

// The last-resort report of an error nothing else handled.
void ShowFatalError(const ui::Application& app, const std::string& text);

}  // namespace qtfe
