#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/gfx/reference/clipper.h"

// Clipping keeps what lies inside the near and far planes and the guard band, and nothing of a triangle
// wholly outside any of them, whichever plane comes first; a triangle inside all of them comes out as it
// went in, and one across a plane is cut there.
namespace {

using gfx::reference::ClipPolygon;
using gfx::reference::ClipVertex;
using gfx::reference::kGuardBand;

ClipVertex At(float x, float y, float z, float w = 1.0f) { return {x, y, z, w, 1, 1, 1, 1, 0, 0, 0, 0, 0}; }

TEST(GfxClipper, KeepsNothingOutsideAPlaneAndCutsAcrossOne) {
  const float far = kGuardBand * 2.0f;
  const struct {
    const char* name;
    ClipVertex a, b, c;
    int count;  // vertices of the result; fewer than three: nothing left
  } cases[] = {
      {"inside", At(-0.5f, -0.5f, 0.5f), At(0.5f, -0.5f, 0.5f), At(0.0f, 0.5f, 0.5f), 3},
      {"behind the eye", At(-0.5f, -0.5f, -0.5f), At(0.5f, -0.5f, -0.1f), At(0.0f, 0.5f, -0.2f), 0},
      {"past the far plane", At(-0.5f, -0.5f, 1.5f), At(0.5f, -0.5f, 1.1f), At(0.0f, 0.5f, 2.0f), 0},
      {"left of the band", At(-far, 0, 0.5f), At(-far - 1, 1, 0.5f), At(-far, 2, 0.5f), 0},
      {"right of the band", At(far, 0, 0.5f), At(far + 1, 1, 0.5f), At(far, 2, 0.5f), 0},
      {"below the band", At(0, -far, 0.5f), At(1, -far - 1, 0.5f), At(2, -far, 0.5f), 0},
      {"above the band", At(0, far, 0.5f), At(1, far + 1, 0.5f), At(2, far, 0.5f), 0},
      // Outside the right of the band after the near plane has cut it: still nothing.
      {"cut by the near plane, right of the band", At(far, 0, -0.5f), At(far + 1, 1, 0.5f), At(far, 2, 0.5f), 0},
      // Across planes: cut, one vertex more for each plane crossed once.
      {"across the near plane", At(-0.5f, -0.5f, -0.5f), At(0.5f, -0.5f, 0.5f), At(0.0f, 0.5f, 0.5f), 4},
      {"across the right of the band", At(0, 0, 0.5f), At(far, 1, 0.5f), At(0, 2, 0.5f), 4},
      {"across the near plane and the band", At(0, 0, -0.5f), At(far, 1, 0.5f), At(0, 2, 0.5f), 5},
      {"not a number", At(0, 0, 0.5f), At(1, 1, 0.5f), At(0, 2, std::numeric_limits<float>::quiet_NaN()), 0},
  };
  for (const auto& c : cases) {
    ClipPolygon out;
    gfx::reference::ClipTriangle(c.a, c.b, c.c, out);
    EXPECT_EQ(out.Count < 3 ? 0 : out.Count, c.count) << c.name;
    if (c.count == 3) {
      EXPECT_EQ(std::memcmp(&out.Vertices[0], &c.a, sizeof c.a), 0) << c.name;
      EXPECT_EQ(std::memcmp(&out.Vertices[1], &c.b, sizeof c.b), 0) << c.name;
      EXPECT_EQ(std::memcmp(&out.Vertices[2], &c.c, sizeof c.c), 0) << c.name;
    }
    for (int i = 0; i < out.Count; ++i) {
      const ClipVertex& v = out.Vertices[static_cast<size_t>(i)];
      EXPECT_GE(v.z, 0.0f) << c.name;
      EXPECT_LE(v.x, kGuardBand * v.w * 1.0001f) << c.name;
    }
  }
}

// A vertex needs no clipping only when it lies inside all six planes (on one counts as inside) with w
// above zero; not a number anywhere needs clipping (which drops it).
TEST(GfxClipper, InsideMeansInsideEveryPlane) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float band = kGuardBand * 2.0f;  // the band's edge at w = 2
  const struct {
    ClipVertex v;
    bool inside;
  } cases[] = {
      {At(0, 0, 1, 2), true},         {At(0, 0, 0, 2), true},          {At(0, 0, 2, 2), true},
      {At(band, -band, 1, 2), true},  {At(-band, band, 1, 2), true},   {At(0, 0, -0.001f, 2), false},
      {At(0, 0, 2.001f, 2), false},   {At(band + 0.01f, 0, 1, 2), false}, {At(-band - 0.01f, 0, 1, 2), false},
      {At(0, band + 0.01f, 1, 2), false}, {At(0, -band - 0.01f, 1, 2), false}, {At(0, 0, 0, 0), false},
      {At(0, 0, 0, -1), false},       {At(nan, 0, 1, 2), false},       {At(0, nan, 1, 2), false},
      {At(0, 0, nan, 2), false},      {At(0, 0, 1, nan), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gfx::reference::Inside(c.v), c.inside) << c.v.x << " " << c.v.y << " " << c.v.z << " " << c.v.w;
}

}  // namespace
