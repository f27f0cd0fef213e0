#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/gfx/reference/rasterizer.h"

// A triangle drawn over all its rows at once finds each row's span by stepping from the row before; one
// row at a time, by dividing afresh. Both must cover the same pixels with the same depths, for small
// triangles and wide ones, slivers, and corners far outside the target.
namespace {

struct Target {
  gfx::Image colour{96, 64};
  std::vector<float> depth = std::vector<float>(96 * 64, 1.0f);
  gfx::reference::RenderTarget Get() { return {&colour, &depth}; }
};

TEST(GfxRowSplit, DrawingRowByRowCoversTheSamePixelsAsAllRowsAtOnce) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  struct Case {
    float centre_spread, size;  // corners lie within size of a point within centre_spread of the target
    bool sliver;                // through the point, the third corner close to the line of the other two
    bool whole_pixels;          // corners on pixel centres, so that edges pass exactly through others
  };
  const Case cases[] = {{40, 6, false, false},    {40, 30, false, false}, {60, 300, false, false},
                        {200, 40000, false, false}, {40, 80, true, false},  {60, 400000, true, false},
                        {40, 30, false, true},      {60, 300, false, true}, {40, 80, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.sliver ? " sliver" : "") << (c.whole_pixels ? " on pixels" : ""));
    Target whole, rows;
    gfx::reference::PixelState state;
    state.DepthTest = true;
    const auto corner = [&](float cx, float cy) {
      gfx::reference::RasterVertex v{};
      v.x = cx + (unit(random) - 0.5f) * c.size;
      v.y = cy + (unit(random) - 0.5f) * c.size;
      v.z = unit(random), v.rhw = 0.5f + unit(random);
      v.r = unit(random), v.g = unit(random), v.b = unit(random), v.a = 1.0f;
      return v;
    };
    for (int n = 0; n < 300; ++n) {
      const float cx = 48 + (unit(random) - 0.5f) * c.centre_spread, cy = 32 + (unit(random) - 0.5f) * c.centre_spread;
      gfx::reference::RasterVertex v0 = corner(cx, cy), v1 = corner(cx, cy), v2 = corner(cx, cy);
      if (c.sliver) {
        v1.x = 2 * cx - v0.x, v1.y = 2 * cy - v0.y;
        const float t = unit(random);
        v2.x = v0.x + (v1.x - v0.x) * t + unit(random) * 3.0f;
        v2.y = v0.y + (v1.y - v0.y) * t - unit(random) * 3.0f;
      }
      if (c.whole_pixels)
        for (gfx::reference::RasterVertex* v : {&v0, &v1, &v2}) v->x = std::round(v->x), v->y = std::round(v->y);
      gfx::reference::RasterizeTriangle(whole.Get(), state, v0, v1, v2, 0, 64);
      for (int row = 0; row < 64; ++row) gfx::reference::RasterizeTriangle(rows.Get(), state, v0, v1, v2, row, row + 1);
    }
    int covered = 0;
    for (const float d : whole.depth) covered += d < 1.0f;
    EXPECT_GT(covered, 200);
    EXPECT_EQ(whole.colour.Pixels, rows.colour.Pixels);
    EXPECT_EQ(whole.depth, rows.depth);
  }
}

}  // namespace
