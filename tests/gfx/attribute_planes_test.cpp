/*
 * Checks that each SIMD path of the reference attribute-plane math solves and evaluates planes to
 * the same bits as the portable path. Triangle corners come from a fixed-seed generator across
 * four scales, with some near-degenerate slivers, and a path PickPathPlaneMath returns null for is
 * skipped. Solved planes are compared whole, then spans evaluated at four points reaching far past
 * the screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/gfx/reference/attribute_planes.h"

namespace {

using gfx::reference::kPlaneLanes;
using gfx::reference::PlaneCorners;
using gfx::reference::Planes;
using gfx::reference::SpanPath;

// Every path solves and evaluates the planes to the portable path's bits: corners of ordinary, huge,
// tiny and sliver triangles with attributes of every sign and scale, evaluated across the screen.
TEST(GfxAttributePlanes, EveryPathGivesThePortableBits) {
  // A fixed seed makes every run compare the same triangles.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> value(-2.0f, 2.0f);
  std::uniform_real_distribution<double> position(-200.0, 1200.0);
  const double scales[] = {1.0, 1e-4, 1e4, 1.0 / 3.0};
  const gfx::reference::PlaneMath& portable = *gfx::reference::PickPathPlaneMath(SpanPath::Portable);
  int compared = 0;
  for (const SpanPath path : {SpanPath::Sse2, SpanPath::Avx2}) {
    const gfx::reference::PlaneMath* math = gfx::reference::PickPathPlaneMath(path);
    if (math == nullptr) continue;
    for (int trial = 0; trial < 400; ++trial) {
      PlaneCorners c{};
      const double scale = scales[trial % 4];
      for (auto& corner : c.q)
        for (int k = 0; k + 1 < kPlaneLanes; ++k) corner[k] = value(random) * static_cast<float>(scale);
      c.x0 = position(random), c.y0 = position(random);
      c.ax = (position(random) - 500.0) * scale, c.ay = (position(random) - 500.0) * scale;
      c.bx = (position(random) - 500.0) * scale, c.by = (position(random) - 500.0) * scale;
      // Every seventh trial makes b almost parallel to a, so the determinant is tiny next to its
      // terms.
      if (trial % 7 == 0 && c.ax != 0.0) c.by = c.bx * c.ay / c.ax * (1.0 + 1e-9);  // a sliver
      const double det = c.ax * c.by - c.bx * c.ay;
      if (det == 0.0) continue;
      c.inverse_det = 1.0 / det;
      Planes expected{}, got{};
      portable.Solve(c, expected);
      math->Solve(c, got);
      // memcmp compares bits, so a difference in the sign of a zero or in one last bit fails too.
      ASSERT_EQ(std::memcmp(&expected, &got, sizeof(Planes)), 0) << static_cast<int>(path) << ", trial " << trial;
      const double xs[] = {0.0, 17.0, 639.0, 8191.0}, ys[] = {3.0, 15.75, 482.25, 6146.25};
      gfx::reference::Span want[4] = {}, have[4] = {};
      portable.Evaluate(expected, xs, ys, 4, want);
      math->Evaluate(got, xs, ys, 4, have);
      for (int i = 0; i < 4; ++i)
        ASSERT_EQ(std::memcmp(want[i].q, have[i].q, sizeof want[i].q), 0) << static_cast<int>(path) << ", trial " << trial;
      ++compared;
    }
  }
#if defined(__x86_64__)
  EXPECT_GT(compared, 0);  // SSE2 is part of every x86-64 processor
#endif
}

}  // namespace
