#include "frontends/qt/main_window.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include "app/Unit1.h"
#include "frontends/qt/debug_panel.h"
#include "frontends/qt/qt_text.h"
#include "frontends/qt/render_panel.h"
#include "frontends/qt/status_strip.h"

namespace qtfe {

MainWindow::MainWindow(TForm1& form, MenuMirror::ClickHandler on_menu_click)
    : form_(form), pictures_(form.Panel1Window.Pictures) {
  if (!form.BorderIcons) setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // The client area is the form's client size exactly; the menu bar sits above it.
  auto* client = new QWidget(this);
  client->setFixedSize(form.ClientWidth, form.ClientHeight);
  setCentralWidget(client);

  panel_ = new RenderPanel(client);
  panel_->setGeometry(form.Panel1.Left, form.Panel1.Top, form.Panel1.Width, form.Panel1.Height);
  status_ = new StatusStrip(form.StatusBar1, client);
  // Created last so that it floats over the rendering panel.
  debug_ = new DebugPanel(form.Panel2, {&form.Label1, &form.Label2, &form.Label3}, form.Memo1, client);

  menu_ = new MenuMirror(form.MainMenu1, *menuBar(), std::move(on_menu_click));

  place_timer_.setInterval(kPlaceInterval);
  connect(&place_timer_, &QTimer::timeout, this, [this] { PlaceFrameOnceKnown(); });

  if (!form.Resizable) layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The form's position is that of the window's outer frame: the window manager is asked to put its
  // frame's top left corner there, whatever the frame's size.
  move(form.Left, form.Top);
  title_ = form.Caption;
  setWindowTitle(ToQString(title_));
  if (form.Panel1Window.Presents > 0) panel_->ShowFrame(form.Panel1Window.Frame);
  panel_->setFocus();
}

void MainWindow::Sync() {
  if (form_.Caption != title_) {
    title_ = form_.Caption;
    setWindowTitle(ToQString(title_));
  }
  if (form_.Panel1Window.Pictures != pictures_) {
    pictures_ = form_.Panel1Window.Pictures;
    panel_->ShowFrame(form_.Panel1Window.Frame);
  }
  status_->Sync();
  debug_->Sync();
  menu_->Sync();
}

void MainWindow::PaintNow() {
  repaint();
  // It floats over the rendering panel's own window, so the window's paint does not reach it.
  debug_->repaint();
}

void MainWindow::StoreBounds() {
  if (!isVisible()) return;
  // A pass can come between the window manager framing the window and the placement's next look: the
  // frame is placed first, or the form would take the window manager's first guess for its position
  // and the placement would then aim there.
  if (place_timer_.isActive() && !FrameMargins().isNull()) PlaceFrameOnceKnown();
  const QRect frame = frameGeometry();
  form_.SetBounds(frame.x(), frame.y(), frame.width(), frame.height());
  form_.ClientWidth = ClientArea()->width();
  form_.ClientHeight = ClientArea()->height();
}

void MainWindow::PlaceFrame() {
  place_tries_ = kPlaceTries;
  place_timer_.start();
}

QMargins MainWindow::FrameMargins() const {
  const QWindow* handle = windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

void MainWindow::PlaceFrameOnceKnown() {
  const QMargins frame = FrameMargins();
  if (!frame.isNull()) {
    place_timer_.stop();
    if (frameGeometry().topLeft() != QPoint(form_.Left, form_.Top))
      windowHandle()->setPosition(form_.Left + frame.left(), form_.Top + frame.top());
  } else if (--place_tries_ <= 0) {
    place_timer_.stop();  // no frame: the client area already stands there
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (form_.Closed()) {
    event->accept();
    return;
  }
  event->ignore();
  if (on_close_request_) QTimer::singleShot(0, this, on_close_request_);
}

}  // namespace qtfe
