#include "frontends/qt/main_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/Unit1.h"
#include "frontends/qt/debug_panel.h"
#include "frontends/qt/qt_text.h"
#include "frontends/qt/render_panel.h"
#include "frontends/qt/status_strip.h"

namespace qtfe {

MainWindow::MainWindow(TForm1& form, MenuMirror::ClickHandler on_menu_click)
    : form_(form), pictures_(form.Panel1Window.Pictures) {
  if (!form.BorderIcons) setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // The client area is the form's client size exactly; the menu bar sits above it. A resizable form
  // starts at that size and may grow: the picture then scales to fit, with black bars beside it.
  auto* client = new QWidget(this);
  if (form.Resizable)
    client->setMinimumSize(form.ClientWidth, form.ClientHeight);
  else
    client->setFixedSize(form.ClientWidth, form.ClientHeight);
  setCentralWidget(client);

  bars_ = new QWidget(client);
  bars_->setAutoFillBackground(true);
  QPalette black = bars_->palette();
  black.setColor(QPalette::Window, Qt::black);
  bars_->setPalette(black);
  panel_ = new RenderPanel(client);
  panel_->SetLogicalSize(QSize(form.Panel1.Width, form.Panel1.Height));
  panel_->setGeometry(form.Panel1.Left, form.Panel1.Top, form.Panel1.Width, form.Panel1.Height);
  status_ = new StatusStrip(form.StatusBar1, client);
  // Created last so that it floats over the rendering panel.
  debug_ = new DebugPanel(form.Panel2, {&form.Label1, &form.Label2, &form.Label3}, form.Memo1, client);
  notice_ = new QLabel(client);
  notice_->setGeometry(form.Panel1.Left + form.NoticeLabel.Left, form.Panel1.Top + form.NoticeLabel.Top,
                       form.NoticeLabel.Width, form.NoticeLabel.Height);
  notice_->setWordWrap(true);
  notice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  notice_->setMargin(8);
  notice_->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 160); }"));
  notice_->hide();

  menu_ = new MenuMirror(form.MainMenu1, *menuBar(), std::move(on_menu_click));

  place_timer_.setInterval(kPlaceInterval);
  connect(&place_timer_, &QTimer::timeout, this, [this] { PlaceFrameOnceKnown(); });

  if (!form.Resizable) layout()->setSizeConstraint(QLayout::SetFixedSize);
  LayOutClient();
  client->installEventFilter(this);
  // The form's position is that of the window's outer frame: the window manager is asked to put its
  // frame's top left corner there, whatever the frame's size.
  move(form.Left, form.Top);
  title_ = form.Caption;
  setWindowTitle(ToQString(title_));
  // The whole picture is shown now: later pictures bring only the area that changed after it.
  form.Panel1Window.TakeChanged();
  if (form.Panel1Window.Presents > 0) panel_->ShowFrame(form.Panel1Window.Frame);
  panel_->setFocus();
  setAcceptDrops(true);
}

void MainWindow::Sync() {
  if (form_.Caption != title_) {
    title_ = form_.Caption;
    setWindowTitle(ToQString(title_));
  }
  if (form_.Panel1Window.Pictures != pictures_) {
    pictures_ = form_.Panel1Window.Pictures;
    panel_->ShowFrame(form_.Panel1Window.Frame, form_.Panel1Window.TakeChanged());
  }
  status_->Sync();
  debug_->Sync();
  menu_->Sync();
  if (notice_->text() != ToQString(form_.NoticeLabel.Caption)) {
    notice_->setText(ToQString(form_.NoticeLabel.Caption));
    notice_->adjustSize();
    notice_->resize(form_.NoticeLabel.Width, notice_->height());
  }
  if (notice_->isVisible() != form_.NoticeLabel.Visible) notice_->setVisible(form_.NoticeLabel.Visible);
}

void MainWindow::PaintNow() {
  repaint();
  // They float over the rendering panel's own window, so the window's paint does not reach them.
  debug_->repaint();
  if (notice_->isVisible()) notice_->repaint();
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) LayOutClient();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::LayOutClient() {
  const QWidget* client = centralWidget();
  const ui::Panel& design = form_.Panel1;
  const int status_height = form_.StatusBar1.Height;
  const int width = client->width(), height = std::max(0, client->height() - status_height);
  // The largest picture of the design's shape that fits; at the design size exactly the design.
  const double scale = std::min(static_cast<double>(width) / design.Width, static_cast<double>(height) / design.Height);
  const int shown_width = static_cast<int>(design.Width * scale), shown_height = static_cast<int>(design.Height * scale);
  const QPoint origin((width - shown_width) / 2, (height - shown_height) / 2);
  bars_->setGeometry(0, 0, width, height);
  panel_->setGeometry(origin.x() + design.Left, origin.y() + design.Top, shown_width, shown_height);
  status_->setGeometry(0, height, width, status_height);
  // The panels over the picture keep their size, at their places from its corner.
  debug_->move(origin + QPoint(form_.Panel2.Left, form_.Panel2.Top));
  notice_->move(origin + QPoint(form_.NoticeLabel.Left, form_.NoticeLabel.Top));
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

namespace qtfe {

namespace {

// The local path of the first dropped item; empty when it is none (a web link, text).
std::string DroppedPath(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile().toStdString() : std::string();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (on_drop_ && !DroppedPath(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::string path = DroppedPath(event->mimeData());
  if (path.empty() || !on_drop_) return;
  event->acceptProposedAction();
  on_drop_(path);
}

}  // namespace qtfe
