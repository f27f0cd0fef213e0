#include "frontends/qt/render_panel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontends/qt/input_map.h"

namespace qtfe {

namespace {

// Copies pixels with their alpha byte set, as an RGB32 image must hold them (the device's alpha is not
// meant for the screen). Fixed-size blocks let the compiler write each as a few vector instructions:
// this runs over every changed pixel of every frame.
void CopyOpaque(const std::uint32_t* __restrict source, std::uint32_t* __restrict target, std::size_t count) {
  constexpr std::uint32_t kOpaque = 0xFF000000u;
  constexpr std::size_t kBlock = 8;
  std::size_t i = 0;
  for (; i + kBlock <= count; i += kBlock)
    for (std::size_t k = 0; k < kBlock; ++k) target[i + k] = source[i + k] | kOpaque;
  for (; i < count; ++i) target[i] = source[i] | kOpaque;
}

}  // namespace

RenderPanel::RenderPanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: no background fill first
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void RenderPanel::ShowFrame(const gfx::Image& frame, gfx::PixelArea changed) {
  const bool valid = frame.Width > 0 && frame.Height > 0 &&
                     frame.Pixels.size() == static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height);
  if (!valid) {
    frame_ = QImage();
    update();
    return;
  }
  const bool whole = frame_.isNull() || frame_.width() != frame.Width || frame_.height() != frame.Height;
  if (whole) {
    frame_ = QImage(frame.Width, frame.Height, QImage::Format_RGB32);
    changed = gfx::WholeArea(frame);
  }
  // A picture Qt could not allocate shows as no picture.
  if (frame_.isNull()) {
    update();
    return;
  }
  changed.Left = std::max(changed.Left, 0);
  changed.Top = std::max(changed.Top, 0);
  changed.Right = std::min(changed.Right, frame.Width);
  changed.Bottom = std::min(changed.Bottom, frame.Height);
  if (changed.Empty()) return;  // the picture shown already
  const auto row = static_cast<std::size_t>(frame.Width);
  const auto left = static_cast<std::size_t>(changed.Left);
  const auto count = static_cast<std::size_t>(changed.Right - changed.Left);
  for (int y = changed.Top; y < changed.Bottom; ++y)
    CopyOpaque(frame.Pixels.data() + static_cast<std::size_t>(y) * row + left,
               reinterpret_cast<QRgb*>(frame_.scanLine(y)) + left, count);
  // Only the changed area is repainted and sent to the screen.
  if (whole || Scaled()) {
    update();
  } else {
    update(changed.Left, changed.Top, changed.Right - changed.Left, changed.Bottom - changed.Top);
  }
}

bool RenderPanel::Scaled() const {
  return frame_.size() != size() && logical_.isValid() && size() != logical_;
}

std::uintptr_t RenderPanel::NativeWindowForDevice() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return 0;
  device_draws_ = true;
  setAttribute(Qt::WA_NativeWindow);
  return static_cast<std::uintptr_t>(winId());
}

void RenderPanel::paintEvent(QPaintEvent*) {
  // The device draws into the window itself: painting black here would only cover its picture.
  if (device_draws_ && frame_.isNull()) return;
  QPainter painter(this);
  if (frame_.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  if (Scaled()) {
    // A grown window: the picture fills the panel, whose shape is the picture's.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame_);
    return;
  }
  painter.drawImage(0, 0, frame_);
  // A picture smaller than the panel leaves the rest black.
  if (frame_.width() < width()) painter.fillRect(frame_.width(), 0, width() - frame_.width(), height(), Qt::black);
  if (frame_.height() < height())
    painter.fillRect(0, frame_.height(), frame_.width(), height() - frame_.height(), Qt::black);
}

QPoint RenderPanel::ToLogical(QPoint at) const {
  if (!logical_.isValid() || size() == logical_ || width() <= 0 || height() <= 0) return at;
  return {static_cast<int>(std::floor(at.x() * static_cast<double>(logical_.width()) / width())),
          static_cast<int>(std::floor(at.y() * static_cast<double>(logical_.height()) / height()))};
}

void RenderPanel::ReportButton(const ButtonHandler& handler, QMouseEvent* event) {
  const auto button = MouseButtonFor(event->button());
  if (!button || !handler) return;
  const QPoint at = ToLogical(event->position().toPoint());
  handler(*button, ShiftStateFor(event->modifiers(), event->buttons()), at.x(), at.y());
}

void RenderPanel::mousePressEvent(QMouseEvent* event) { ReportButton(down_, event); }

void RenderPanel::mouseReleaseEvent(QMouseEvent* event) { ReportButton(up_, event); }

void RenderPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!move_) return;
  const QPoint at = ToLogical(event->position().toPoint());
  move_(ShiftStateFor(event->modifiers(), event->buttons()), at.x(), at.y());
}

}  // namespace qtfe
