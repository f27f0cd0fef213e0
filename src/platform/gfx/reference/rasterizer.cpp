#include "platform/gfx/reference/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/gfx/reference/fixed_corners.h"
#include "platform/gfx/reference/narrow_rows.h"
#include "platform/gfx/reference/triangle_setup.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::reference {

namespace {

constexpr int kSubBits = 8;  // fixed-point fraction of the edge functions
constexpr std::int64_t kSub = std::int64_t{1} << kSubBits;
// A triangle whose corners' w differ so little that linear interpolation on the screen strays less
// than this many pixels from the perspective-correct one is shaded without the per-pixel division.
constexpr double kAffineTolerancePixels = 0.125;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The rows one shader call takes at most: a band's height, so a triangle's rows in a band go in one.
constexpr int kRowsPerCall = 16;

// One edge's value e at the box's left column, held as floor(e / |step|) and its remainder and carried
// from row to row exactly, without dividing again: that quotient is the edge's bound on the row's span.
// An edge whose step per pixel is zero only says whether the row is inside at all.
struct EdgeBound {
  std::int64_t step, divisor = 1;
  std::int64_t value, quotient = 0, remainder = 0;    // value = quotient x divisor + remainder
  std::int64_t row_step, row_quotient = 0, row_remainder = 0;  // the same for the change from row to row

  EdgeBound(std::int64_t e, std::int64_t pixel_step, std::int64_t e_row_step)
      : step(pixel_step), value(e), row_step(e_row_step) {
    if (step == 0) return;
    divisor = step < 0 ? -step : step;
    quotient = FloorDiv(e, divisor), remainder = e - quotient * divisor;
    row_quotient = FloorDiv(row_step, divisor), row_remainder = row_step - row_quotient * divisor;
  }
  void NextRow() {
    value += row_step;
    remainder += row_remainder;
    // Without a branch: whether the remainder carries is as good as random from row to row.
    const std::int64_t carry = remainder >= divisor ? 1 : 0;
    remainder -= divisor & -carry;
    quotient += row_quotient + carry;
  }
};

// The pixels of a row inside all three edges, as offsets [first, end) from the box's left column, whose
// last offset is last. Exact integers: the span a walk from the left finds, since the inside of a convex
// triangle meets a row in one run of pixels. An edge whose value grows to the right is inside from
// ceil(-e / step) = -floor(e / step) on, one whose value falls up to floor(e / -step). Picked without a
// branch: the three edges' kinds differ, and a loop over them mispredicted.
void RowSpan(const EdgeBound edge[3], std::int64_t last, std::int64_t& first, std::int64_t& end) {
  std::int64_t lo = 0, hi = last;
  const auto bound = [&](const EdgeBound& e) {
    lo = std::max(lo, e.step > 0 ? -e.quotient : lo);
    // Below zero where the row starts outside an edge that falls, and -1 where a flat edge is outside.
    hi = std::min(hi, e.step < 0 ? e.quotient : e.step == 0 && e.value < 0 ? -1 : hi);
  };
  bound(edge[0]), bound(edge[1]), bound(edge[2]);
  first = lo;
  end = std::max(lo, hi + 1);
}

// A corner's values for the attribute planes: z, rhw, then the other attributes times w. Four lanes a
// store where SSE2 allows, since the planes are read four (or two) lanes a load: built a float at a
// time, each of those loads waited for the narrow stores to reach the cache.
void CornerValues(const RasterVertex& p, float w, float* q) {
#if defined(__SSE2__)
  static_assert(sizeof(RasterVertex) == 13 * sizeof(float) && offsetof(RasterVertex, z) == 2 * sizeof(float) &&
                offsetof(RasterVertex, b) == 6 * sizeof(float) && offsetof(RasterVertex, sg) == 9 * sizeof(float));
  const __m128 scale = _mm_set1_ps(w);
  const __m128 first = _mm_loadu_ps(&p.z);  // z, rhw, r, g: the first two as they are
  _mm_storeu_ps(q, _mm_shuffle_ps(first, _mm_mul_ps(first, scale), _MM_SHUFFLE(3, 2, 1, 0)));
  _mm_storeu_ps(q + 4, _mm_mul_ps(_mm_loadu_ps(&p.b), scale));  // b, a, sr, sg
  const __m128 last = _mm_mul_ps(_mm_loadu_ps(&p.sg), scale);   // sg, sb, u, v, shifted to sb, u, v, 0
  _mm_storeu_ps(q + 8, _mm_castsi128_ps(_mm_srli_si128(_mm_castps_si128(last), 4)));
#else
  const float values[kPlaneLanes] = {p.z,      p.rhw,    p.r * w,  p.g * w, p.b * w, p.a * w,
                                     p.sr * w, p.sg * w, p.sb * w, p.u * w, p.v * w, 0.0f};
  std::copy(values, values + kPlaneLanes, q);
#endif
}

struct Edge {
  std::int64_t a, b, c;  // E(px, py) = a * px + b * py + c, with px, py in sub-pixel units
};

Edge MakeEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  // Pixels on a top or left edge belong to the triangle; on other edges they do not.
  const bool top_left = dy < 0 || (dy == 0 && dx > 0);
  return {-dy, dx, dy * x0 - dx * y0 - (top_left ? 0 : 1)};
}

}  // namespace

bool SetUpTriangle(int width, int height, const PixelState& state, const RasterVertex& v0, const RasterVertex& v1,
                   const RasterVertex& v2, TriangleSetup& out) {
  return SetUpTriangle(width, height, PickDrawShaders(state), v0, v1, v2, out);
}

bool SetUpTriangle(int width, int height, const DrawShaders& shaders, const RasterVertex& in0,
                   const RasterVertex& in1, const RasterVertex& in2, TriangleSetup& out) {
  const RasterVertex* v[3] = {&in0, &in1, &in2};
  // To the nearest sub-pixel; nothing for corners not finite or too far out.
  static_assert(kSub == 256);
  const float xs[3] = {in0.x, in1.x, in2.x}, ys[3] = {in0.y, in1.y, in2.y};
  std::int64_t fx[3], fy[3];
  if (!FixedCorners(xs, ys, fx, fy)) return false;
  std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
  if (area == 0) return false;
  if (area < 0) {  // make the winding clockwise on the screen, where the inside is E >= 0
    std::swap(v[1], v[2]);
    std::swap(fx[1], fx[2]);
    std::swap(fy[1], fy[2]);
  }

  // Pixels whose centres lie inside the bounding box and the viewport.
  const std::int64_t min_x = std::max<std::int64_t>(0, FloorDiv(std::min({fx[0], fx[1], fx[2]}) + kSub - 1, kSub));
  const std::int64_t max_x = std::min<std::int64_t>(width - 1, FloorDiv(std::max({fx[0], fx[1], fx[2]}), kSub));
  const std::int64_t min_y = std::max<std::int64_t>(0, FloorDiv(std::min({fy[0], fy[1], fy[2]}) + kSub - 1, kSub));
  const std::int64_t max_y = std::min<std::int64_t>(height - 1, FloorDiv(std::max({fy[0], fy[1], fy[2]}), kSub));
  if (min_x > max_x || min_y > max_y) return false;

  const Edge e[3] = {MakeEdge(fx[0], fy[0], fx[1], fy[1]), MakeEdge(fx[1], fy[1], fx[2], fy[2]),
                     MakeEdge(fx[2], fy[2], fx[0], fy[0])};

  // Attribute planes in screen space: q(x, y) = q0 + gx (x - x0) + gy (y - y0).
  const double min_rhw = std::min({v[0]->rhw, v[1]->rhw, v[2]->rhw});
  const double max_rhw = std::max({v[0]->rhw, v[1]->rhw, v[2]->rhw});
  // From the whole triangle, not the part in one band, so that every band shades it alike.
  const double extent = static_cast<double>(
      std::max(std::max({fx[0], fx[1], fx[2]}) - std::min({fx[0], fx[1], fx[2]}),
               std::max({fy[0], fy[1], fy[2]}) - std::min({fy[0], fy[1], fy[2]})) / kSub + 1);
  const bool perspective = !(min_rhw > 0.0 && (max_rhw - min_rhw) / min_rhw * extent <= kAffineTolerancePixels);
  PlaneCorners corners;
  for (int i = 0; i < 3; ++i) CornerValues(*v[i], perspective ? v[i]->rhw : 1.0f, corners.q[i]);
  const double x0 = v[0]->x, y0 = v[0]->y;
  const double ax = static_cast<double>(v[1]->x) - x0, ay = static_cast<double>(v[1]->y) - y0;
  const double bx = static_cast<double>(v[2]->x) - x0, by = static_cast<double>(v[2]->y) - y0;
  const double det = ax * by - bx * ay;
  if (det == 0.0) return false;
  corners.x0 = x0, corners.y0 = y0, corners.ax = ax, corners.ay = ay, corners.bx = bx, corners.by = by;
  corners.inverse_det = 1.0 / det;
  PickPlaneMath().Solve(corners, out.planes);  // origin: the planes' values at pixel (0, 0)

  out.shade = perspective ? shaders.Perspective : shaders.Affine;
  for (int i = 0; i < 3; ++i) out.a[i] = e[i].a, out.b[i] = e[i].b, out.c[i] = e[i].c;
  out.min_x = static_cast<int>(min_x), out.max_x = static_cast<int>(max_x);
  out.min_y = static_cast<int>(min_y), out.max_y = static_cast<int>(max_y);
  return true;
}

void RasterizeRows(const RenderTarget& target, const PixelState& state, const TriangleSetup& setup, int first_row,
                   int last_row) {
  Image& color = *target.Color;
  const std::int64_t width = color.Width;
  // Held in locals: the shader call could, as far as the compiler knows, change anything in memory.
  std::uint32_t* const colour_pixels = color.Pixels.data();
  float* const depths = target.Depth->data();
  const SpanShader shade = setup.shade;
  const std::int64_t min_x = setup.min_x, max_x = setup.max_x;
  const std::int64_t min_y = std::max(setup.min_y, first_row), max_y = std::min(setup.max_y, last_row - 1);
  if (min_y > max_y) return;
  const PlaneMath& planes = PickPlaneMath();
  // The rows' spans are gathered and shaded a batch at a time, each batch by one shader call.
  Span spans[kRowsPerCall];
  double xs[kRowsPerCall], ys[kRowsPerCall];
  SpanRows rows{spans, 0, {}};
  std::copy(setup.planes.step, setup.planes.step + kAttributes, rows.step);
  static_assert(sizeof spans[0].q == sizeof(float) * kPlaneLanes);
  auto shade_rows = [&] {
    planes.Evaluate(setup.planes, xs, ys, rows.count, spans);
    shade(rows, state);
    rows.count = 0;
  };
  // Writes row py's pixels start .. start + count - 1 (start inside the row or just past it) into the next
  // span, which counts only when it holds pixels: no branch on that, since small triangles' boxes have
  // many rows without a pixel.
  auto add_span = [&](std::int64_t py, std::int64_t start, std::int64_t count) {
    const size_t offset = static_cast<size_t>(py * width + start);
    Span& span = spans[rows.count];
    span.colour = colour_pixels + offset;
    span.depth = depths + offset;
    span.count = static_cast<int>(count);
    xs[rows.count] = static_cast<double>(start);
    ys[rows.count] = static_cast<double>(py);
    rows.count += count > 0 ? 1 : 0;
    if (rows.count == kRowsPerCall) shade_rows();
  };
  std::int64_t row_e[3];
  for (int i = 0; i < 3; ++i) row_e[i] = setup.a[i] * (min_x * kSub) + setup.b[i] * (min_y * kSub) + setup.c[i];
  const std::int64_t step_e[3] = {setup.a[0] * kSub, setup.a[1] * kSub, setup.a[2] * kSub};
  const std::int64_t row_step[3] = {setup.b[0] * kSub, setup.b[1] * kSub, setup.b[2] * kSub};
  const int box_width = max_x - min_x < kMaskedRowPixels ? static_cast<int>(max_x - min_x + 1) : 0;
  if (const MaskedRowCounter count_rows = PickMaskedRowCounter(box_width); count_rows != nullptr) {
    int before[kMaskedRowsPerCall], inside[kMaskedRowsPerCall];
    for (std::int64_t py = min_y; py <= max_y; py += kMaskedRowsPerCall) {
      const int rows_now = static_cast<int>(std::min<std::int64_t>(kMaskedRowsPerCall, max_y - py + 1));
      count_rows(row_e, step_e, row_step, box_width, rows_now, before, inside);
      for (int r = 0; r < rows_now; ++r) add_span(py + r, min_x + before[r], inside[r]);
    }
  } else if (max_x - min_x < kNarrowRowPixels) {
    WalkNarrowRows(row_e, step_e, row_step, static_cast<int>(max_x - min_x + 1), min_y, max_y,
                   [&](std::int64_t py, int before, int inside) { add_span(py, min_x + before, inside); });
  } else {
    EdgeBound edge[3] = {{row_e[0], step_e[0], row_step[0]}, {row_e[1], step_e[1], row_step[1]},
                         {row_e[2], step_e[2], row_step[2]}};
    for (std::int64_t py = min_y; py <= max_y; ++py) {
      std::int64_t first = 0, end = 0;
      RowSpan(edge, max_x - min_x, first, end);
      if (end > first) add_span(py, min_x + first, end - first);  // first may lie far past the row when empty
      for (EdgeBound& e : edge) e.NextRow();
    }
  }
  if (rows.count > 0) shade_rows();
}

void RasterizeTriangle(const RenderTarget& target, const PixelState& state, const RasterVertex& v0,
                       const RasterVertex& v1, const RasterVertex& v2, int first_row, int last_row) {
  TriangleSetup setup;
  if (SetUpTriangle(target.Color->Width, target.Color->Height, state, v0, v1, v2, setup))
    RasterizeRows(target, state, setup, first_row, last_row);
}

}  // namespace gfx::reference
