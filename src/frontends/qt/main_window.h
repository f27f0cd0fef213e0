#pragma once
// The main window, mirroring TForm1: title, fixed client area, rendering panel, status bar, debug
// panel and menu bar. It shows the components; the front end feeds their events.
#include <QMainWindow>
#include <QMargins>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "frontends/qt/menu_mirror.h"

class QLabel;
class TForm1;

namespace qtfe {

class DebugPanel;
class RenderPanel;
class StatusStrip;

class MainWindow final : public QMainWindow {
 public:
  MainWindow(TForm1& form, MenuMirror::ClickHandler on_menu_click);

  // Copies what changed in the components since the last call; cheap when nothing did.
  void Sync();
  // Paints the window now, the debug panel over the rendering panel included.
  void PaintNow();
  // Writes the window's outer rectangle on the screen and its client size into the form, as the
  // window system keeps a form's bounds: the logic maps the screen cursor with them. Nothing while
  // the window is hidden (the form keeps its design bounds until the window shows).
  void StoreBounds();
  // Puts the window's outer frame at the form's Left and Top once it is shown. The window is shown
  // with its client area there; when a window manager has framed it (which it reports a moment
  // later), the window moves by the frame's top and left borders.
  void PlaceFrame();

  // What a close request of the window manager (a close box, Alt+F4) runs while the form is open.
  void OnCloseRequest(std::function<void()> handler) { on_close_request_ = std::move(handler); }
  // What a folder or file dropped on the window runs, with its local path.
  void OnDrop(std::function<void(const std::string& path)> handler) { on_drop_ = std::move(handler); }

  TForm1& Form() const { return form_; }
  QWidget* ClientArea() const { return centralWidget(); }
  RenderPanel* Panel() const { return panel_; }
  StatusStrip* Status() const { return status_; }
  DebugPanel* Debug() const { return debug_; }
  MenuMirror* Menu() const { return menu_; }
  // The words shown over the picture (a start folder without scenes, ...).
  QLabel* Notice() const { return notice_; }

 protected:
  // The window manager's close request, while the form is open, is refused here and runs the form's
  // own close command from the event loop instead, which closes the window in its turn.
  void closeEvent(QCloseEvent* event) override;
  // A drag of local files or folders is taken; the first dropped is opened.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The client area's resizes lay out its parts.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TForm1& form_;
  RenderPanel* panel_;
  StatusStrip* status_;
  DebugPanel* debug_;
  MenuMirror* menu_;
  QLabel* notice_;
  std::string title_;
  std::uint64_t pictures_;  // the last picture shown
  std::function<void()> on_close_request_;
  std::function<void(const std::string&)> on_drop_;
  // Places the picture (scaled to fit, centred), the bars around it, the status bar along the
  // bottom and the panels over the picture.
  void LayOutClient();
  QWidget* bars_;
  // Looks for the window manager's frame every kPlaceInterval ms, kPlaceTries times at most.
  static constexpr int kPlaceInterval = 20, kPlaceTries = 100;
  void PlaceFrameOnceKnown();
  // The window manager's frame around the window; none while it has not framed it (or there is none).
  QMargins FrameMargins() const;
  QTimer place_timer_;
  int place_tries_ = 0;
};

}  // namespace qtfe
