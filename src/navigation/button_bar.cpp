/*
 * Draws the five-button bar while the cursor lies in its strip and returns the row under the
 * cursor. The row is worked out before the strip test, and the drawing loop takes the highlight
 * sprite for that row and the plain sprite for the others.
 */
#include "navigation/button_bar.h"

#include <cstdint>

#include "state/viewer_context.h"

namespace {
constexpr int kStripLeft = 600, kStripRight = 640;  // exclusive on both sides
constexpr int kRowTop = 15, kRowHeight = 40;
constexpr float kButtonX = 620.0f, kFirstButtonY = 30.0f;
}  // namespace

int UpdateButtonBar(ViewerContext& context) {
  ViewerState& s = context.State;
  const ui::Form& form = context.Window.Frame;
  const ui::Point cursor = context.Application.CursorPos();
  // 64-bit so that no cursor position, however far off, overflows.
  const std::int64_t x = std::int64_t{cursor.X} - form.Left;
  const std::int64_t y = std::int64_t{cursor.Y} - (std::int64_t{form.Top} + form.Height - form.ClientHeight);
  // Example: y 60 gives (60 - 15) / 40 = 1. y 10 gives -5 / 40 = 0, so the first row also answers
  // a little above its top.
  const std::int64_t row = (y - kRowTop) / kRowHeight;  // truncates towards zero
  if (x <= kStripLeft || x >= kStripRight) return kNoButtonRow;
  gfx::Device* device = s.GetDevice();
  for (int i = 0; i < 5; ++i) {
    My2DOBJ* sprite = (i == row ? s.HighlightSprites : s.ButtonSprites)[static_cast<size_t>(i)].get();
    if (sprite == nullptr || device == nullptr) continue;
    sprite->CenterAt(s.SpriteMoveQuad, kButtonX, kFirstButtonY + static_cast<float>(kRowHeight * i));
    sprite->Draw(*device);
  }
  return static_cast<int>(row);  // |row| <= 2^33 / 40: always an int
}
