#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gfx/reference/fixed_corners.h"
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

// Corners go to the nearest 1/256 of a pixel (halves up), alike on every path, and corners not finite or
// more than 10^6 pixels out are refused: whole and half sub-pixels, values either side of zero, the
// largest accepted and the first refused.
TEST(GfxRowSpans, CornersRoundToTheNearestSubPixelOnEveryPath) {
  const float half = 1.0f / 512.0f, nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float c;
    std::int64_t fixed;  // or -1 where refused; each case is tried as x and as y beside accepted corners
    bool refused;
  } cases[] = {{0.0f, 0, false},           {-0.0f, 0, false},          {1.5f, 384, false},
               {half, 1, false},           {-half, 0, false},          {3 * half, 2, false},
               {-3 * half, -1, false},     {std::nextafter(half, 0.0f), 0, false},
               {-1.25f, -320, false},      {1e6f, 256000000, false},  {-1e6f, -256000000, false},
               {std::nextafter(1e6f, 2e6f), -1, true}, {-2e6f, -1, true}, {nan, -1, true},
               {inf, -1, true},            {-inf, -1, true}};
  using Fix = bool (*)(const float*, const float*, std::int64_t*, std::int64_t*);
  std::vector<Fix> paths = {&gfx::reference::FixedCornersPortable, &gfx::reference::FixedCorners};
  for (const Fix fix : paths)
    for (const auto& c : cases)
      for (int corner = 0; corner < 3; ++corner)
        for (const bool as_y : {false, true}) {
          float x[3] = {2.0f, 3.0f, 4.0f}, y[3] = {5.0f, 6.0f, 7.0f};
          (as_y ? y : x)[corner] = c.c;
          std::int64_t fx[3] = {}, fy[3] = {};
          const bool ok = fix(x, y, fx, fy);
          ASSERT_EQ(ok, !c.refused) << c.c;
          if (ok) {
            EXPECT_EQ((as_y ? fy : fx)[corner], c.fixed) << c.c << " at corner " << corner;
            EXPECT_EQ((as_y ? fx : fy)[corner], (as_y ? x : y)[corner] * 256) << c.c;
          }
        }
}

using Counts = std::vector<int>;

// Collects a walk's counts, two a row.
auto AddTo(Counts& out) {
  return [&out](std::int64_t, int before, int inside) { out.push_back(before), out.push_back(inside); };
}

// Every way of walking a narrow box's rows counts the pixels before the first inside and the pixels
// inside as the edge functions say, for every width it takes, with edge values near zero and far from
// it (corners far off the box), and for rows with no pixel inside.
TEST(GfxRowSpans, NarrowWalksCountThePixelsTheEdgesHold) {
  using Walk = Counts (*)(std::int64_t* e, const std::int64_t* s, const std::int64_t* r, int width, int rows);
  struct Case {
    const char* name;
    Walk walk;
    int widest;
  };
  std::vector<Case> cases = {
      {"portable", [](std::int64_t* e, const std::int64_t* s, const std::int64_t* r, int width, int rows) {
         Counts out;
         gfx::reference::WalkNarrowRowsPortable(e, s, r, width, 0, rows - 1, AddTo(out));
         return out;
       }, gfx::reference::kNarrowRowPixels},
      {"widest", [](std::int64_t* e, const std::int64_t* s, const std::int64_t* r, int width, int rows) {
         Counts out;
         gfx::reference::WalkNarrowRows(e, s, r, width, 0, rows - 1, AddTo(out));
         return out;
       }, gfx::reference::kNarrowRowPixels},
  };
  // Boxes the masks do not cover are left to the other walks.
  EXPECT_EQ(gfx::reference::Avx2MaskedRowCounter(0), nullptr);
  EXPECT_EQ(gfx::reference::Avx2MaskedRowCounter(gfx::reference::kMaskedRowPixels + 1), nullptr);
  if (gfx::reference::Avx2MaskedRowCounter(1) != nullptr)
    cases.push_back({"avx2 masks", [](std::int64_t* e, const std::int64_t* s, const std::int64_t* r, int width, int rows) {
       // In two calls, the second going on from the row the first left the edge values at.
       int before[gfx::reference::kMaskedRowsPerCall], inside[gfx::reference::kMaskedRowsPerCall];
       Counts out;
       for (const int part : {rows / 2, rows - rows / 2}) {
         gfx::reference::Avx2MaskedRowCounter(width)(e, s, r, width, part, before, inside);
         for (int i = 0; i < part; ++i) out.push_back(before[i]), out.push_back(inside[i]);
       }
       return out;
     }, gfx::reference::kMaskedRowPixels});
  std::mt19937_64 random(5);
  const std::int64_t scales[] = {kSubPixels, kSubPixels * 4000, std::int64_t{1} << 40};
  constexpr int kRows = 9;
  for (int trial = 0; trial < 3000; ++trial) {
    const std::int64_t scale = scales[trial % 3];
    std::uniform_int_distribution<std::int64_t> value(-scale * 8, scale * 8), step(-scale, scale);
    std::int64_t e[3], s[3], r[3];
    for (int i = 0; i < 3; ++i) e[i] = value(random), s[i] = trial % 5 == i ? 0 : step(random), r[i] = step(random);
    const int width = 1 + trial % gfx::reference::kMaskedRowPixels;
    Counts expected;
    for (int y = 0; y < kRows; ++y) {
      int before = 0, inside = 0;
      for (int x = 0; x < width; ++x) {
        bool in = true;
        for (int i = 0; i < 3; ++i) in = in && e[i] + s[i] * x + r[i] * y >= 0;
        inside += in;
        before += !in && inside == 0;
      }
      expected.push_back(before), expected.push_back(inside);
    }
    for (const Case& c : cases) {
      if (width > c.widest) continue;
      std::int64_t start[3] = {e[0], e[1], e[2]};
      ASSERT_EQ(c.walk(start, s, r, width, kRows), expected) << c.name << ", trial " << trial << ", width " << width;
    }
  }
}

}  // namespace
