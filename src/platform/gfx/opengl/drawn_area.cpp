#include "platform/gfx/opengl/drawn_area.h"

#include <algorithm>
#include <cmath>

namespace gfx::opengl {

namespace {

// Pixels beyond the vertices' box a triangle may still reach: the half-pixel offsets and the
// rasteriser's rounding of vertex positions, with room to spare.
constexpr float kMargin = 2.0f;

}  // namespace

WindowArea DrawnArea(const pipeline::VertexBatch& batch, int width, int height, bool rows_up) {
  const WindowArea whole{0, 0, width, height};
  if (batch.Vertices.empty()) return {};
  const auto w_size = static_cast<float>(width), h_size = static_cast<float>(height);
  float min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  for (const pipeline::ClipVertex& c : batch.Vertices) {
    // The shader's clip position: on the screen, pixels with w from rhw (the device hands it 1 / w);
    // else the clip position moved by half a pixel, y turned for rows top to bottom.
    float x = 0, y = 0, w = 0;
    if (batch.Screen) {
      const float rhw = 1.0f / c.w;
      w = rhw != 0.0f ? 1.0f / rhw : 1.0f;
      x = ((c.x + 0.5f) * 2.0f / w_size - 1.0f) * w;
      y = ((c.y + 0.5f) * 2.0f / h_size - 1.0f) * w;
    } else {
      w = c.w;
      x = c.x + w / w_size;
      y = -c.y + w / h_size;
    }
    if (rows_up) y = -y;
    // A triangle with a corner on or behind the eye can reach beyond its corners' box.
    if (!(w > 0.0f)) return whole;
    const float window_x = (x / w + 1.0f) * 0.5f * w_size, window_y = (y / w + 1.0f) * 0.5f * h_size;
    if (!std::isfinite(window_x) || !std::isfinite(window_y)) return whole;
    min_x = std::min(min_x, window_x);
    max_x = std::max(max_x, window_x);
    min_y = std::min(min_y, window_y);
    max_y = std::max(max_y, window_y);
  }
  // Clamped to the target before turning into integers.
  auto clamp = [](float v, float size) { return static_cast<int>(std::clamp(v, 0.0f, size)); };
  return {clamp(std::floor(min_x - kMargin), w_size), clamp(std::floor(min_y - kMargin), h_size),
          clamp(std::ceil(max_x + kMargin), w_size), clamp(std::ceil(max_y + kMargin), h_size)};
}

}  // namespace gfx::opengl
