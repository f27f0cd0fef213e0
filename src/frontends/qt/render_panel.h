#pragma once
// The rendering panel: shows the last frame the device presented and reports the mouse over it.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/gfx/changed_area.h"
#include "platform/gfx/image.h"
#include "platform/ui/keys.h"

namespace qtfe {

class RenderPanel final : public QWidget {
 public:
  using ButtonHandler = std::function<void(ui::MouseButton button, ui::ShiftState shift, int x, int y)>;
  using MoveHandler = std::function<void(ui::ShiftState shift, int x, int y)>;

  explicit RenderPanel(QWidget* parent);

  void OnMouseDown(ButtonHandler handler) { down_ = std::move(handler); }
  void OnMouseUp(ButtonHandler handler) { up_ = std::move(handler); }
  void OnMouseMove(MoveHandler handler) { move_ = std::move(handler); }

  // Takes a copy of the picture and repaints. A picture whose pixel count does not match its size
  // shows as no picture.
  void ShowFrame(const gfx::Image& frame) { ShowFrame(frame, gfx::WholeArea(frame)); }
  // The same, where only the pixels in changed differ from the picture shown last: only they are
  // copied and repainted, and nothing when the area is empty.
  void ShowFrame(const gfx::Image& frame, gfx::PixelArea changed);
  const QImage& Frame() const { return frame_; }

  // The panel's size in the logic's pixels (the design's 640 x 480). Shown larger, the picture is
  // scaled to the panel and mouse positions are scaled back.
  void SetLogicalSize(QSize size) { logical_ = size; }
  // A position on the panel in the logic's pixels.
  QPoint ToLogical(QPoint at) const;

  // The panel's own X11 window, for a device that draws into it directly; from then on the panel
  // paints only pictures handed to it. 0 outside X11.
  std::uintptr_t NativeWindowForDevice();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // A grown window: the picture is scaled to fill the panel.
  bool Scaled() const;
  void ReportButton(const ButtonHandler& handler, QMouseEvent* event);

  QImage frame_;
  QSize logical_;
  bool device_draws_ = false;
  ButtonHandler down_, up_;
  MoveHandler move_;
};

}  // namespace qtfe
