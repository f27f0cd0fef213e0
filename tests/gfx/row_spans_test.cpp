#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gfx/reference/narrow_rows.h"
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

// Every way of walking a narrow box's rows counts the pixels before the first inside and the pixels
// inside as the edge functions say, for every width, with edge values near zero and far from it (corners
// far off the box), and for rows with no pixel inside.
TEST(GfxRowSpans, NarrowWalksCountThePixelsTheEdgesHold) {
  using Walk = void (*)(const std::int64_t*, const std::int64_t*, const std::int64_t*, int, std::int64_t,
                        std::int64_t, std::vector<int>&);
  const Walk walks[] = {
      [](const std::int64_t* e, const std::int64_t* s, const std::int64_t* r, int w, std::int64_t y0,
         std::int64_t y1, std::vector<int>& out) {
        gfx::reference::WalkNarrowRowsPortable(e, s, r, w, y0, y1, [&](std::int64_t, int before, int inside) {
          out.push_back(before), out.push_back(inside);
        });
      },
      [](const std::int64_t* e, const std::int64_t* s, const std::int64_t* r, int w, std::int64_t y0,
         std::int64_t y1, std::vector<int>& out) {
        gfx::reference::WalkNarrowRows(e, s, r, w, y0, y1, [&](std::int64_t, int before, int inside) {
          out.push_back(before), out.push_back(inside);
        });
      },
  };
  std::mt19937_64 random(5);
  const std::int64_t scales[] = {kSubPixels, kSubPixels * 4000, std::int64_t{1} << 40};
  for (int trial = 0; trial < 3000; ++trial) {
    const std::int64_t scale = scales[trial % 3];
    std::uniform_int_distribution<std::int64_t> value(-scale * 8, scale * 8), step(-scale, scale);
    std::int64_t e[3], s[3], r[3];
    for (int i = 0; i < 3; ++i) e[i] = value(random), s[i] = trial % 5 == i ? 0 : step(random), r[i] = step(random);
    const int width = 1 + trial % gfx::reference::kNarrowRowPixels;
    std::vector<int> expected;
    for (int y = 0; y < 6; ++y) {
      int before = 0, inside = 0;
      for (int x = 0; x < width; ++x) {
        bool in = true;
        for (int i = 0; i < 3; ++i) in = in && e[i] + s[i] * x + r[i] * y >= 0;
        inside += in;
        before += !in && inside == 0;
      }
      expected.push_back(before), expected.push_back(inside);
    }
    for (const Walk walk : walks) {
      std::vector<int> got;
      walk(e, s, r, width, 0, 5, got);
      ASSERT_EQ(got, expected) << "trial " << trial << " width " << width;
    }
  }
}

}  // namespace
