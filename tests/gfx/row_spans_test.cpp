#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gfx/reference/rasterizer.h"
#include "platform/gfx/reference/triangle_setup.h"

// The rows a triangle is drawn on hold exactly the pixels whose centres lie inside all three of its edges,
// however the rows are split into bands: narrow triangles (walked pixel by pixel), wide ones (whose
// bounds are carried from row to row), slivers, edges along the axes (a step of zero) and through pixel
// centres, and corners far off the target.
namespace {

using gfx::reference::RasterVertex;

constexpr int kWidth = 64, kHeight = 48;
constexpr int kSubPixels = 256;  // the edge functions' fixed point: eight bits below the pixel

RasterVertex At(float x, float y) { return {x, y, 0.5f, 1.0f, 1, 1, 1, 1, 0, 0, 0, 0, 0}; }

TEST(GfxRowSpans, RowsHoldExactlyThePixelsInsideTheEdges) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float spreads[] = {3.0f, 7.0f, 30.0f, 90.0f, 4000.0f};
  int drawn = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const float spread = spreads[trial % 5];
    const float cx = unit(random) * kWidth, cy = unit(random) * kHeight;
    RasterVertex v[3];
    for (RasterVertex& p : v) p = At(cx + (unit(random) - 0.5f) * spread, cy + (unit(random) - 0.5f) * spread);
    if (trial % 7 == 0) v[1].y = v[0].y, v[2].x = v[0].x;  // edges along both axes
    if (trial % 3 == 0)  // corners on quarter pixels: edges through pixel centres, remainders of exactly zero
      for (RasterVertex& p : v) p.x = std::round(p.x * 4.0f) / 4.0f, p.y = std::round(p.y * 4.0f) / 4.0f;
    if (trial % 11 == 0) v[2] = At(v[0].x + (v[1].x - v[0].x) * 0.5f, v[0].y + (v[1].y - v[0].y) * 0.5f + 0.3f);  // a sliver
    gfx::reference::TriangleSetup setup;
    gfx::reference::PixelState state;
    state.DepthTest = false;
    if (!gfx::reference::SetUpTriangle(kWidth, kHeight, state, v[0], v[1], v[2], setup)) continue;
    gfx::Image colour(kWidth, kHeight, 0u);
    std::vector<float> depth(kWidth * kHeight, 1.0f);
    const gfx::reference::RenderTarget target{&colour, &depth};
    // Split into bands at a random row, then each part again.
    const int split = static_cast<int>(unit(random) * kHeight);
    gfx::reference::RasterizeRows(target, state, setup, 0, split / 2);
    gfx::reference::RasterizeRows(target, state, setup, split / 2, split);
    gfx::reference::RasterizeRows(target, state, setup, split, kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool inside = true;
        for (int i = 0; i < 3; ++i)
          inside = inside && setup.a[i] * (x * kSubPixels) + setup.b[i] * (y * kSubPixels) + setup.c[i] >= 0;
        wrong += inside != (colour.Pixels[static_cast<size_t>(y * kWidth + x)] != 0u);
      }
    ASSERT_EQ(wrong, 0) << "trial " << trial << " spread " << spread;
    ++drawn;
  }
  EXPECT_GT(drawn, 400);
}

}  // namespace
