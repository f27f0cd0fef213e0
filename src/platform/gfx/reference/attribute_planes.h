#pragma once
// The attribute planes of a triangle: solved once at set-up and evaluated at the first pixel of each
// span. Two or four attributes at a time where the processor allows (SSE2, AVX2), picked at run time as
// the span shaders are; every lane does the scalar arithmetic step for step, so the values are the
// same bits on every path.
#include "platform/gfx/reference/span.h"

namespace gfx::reference {

// The attributes padded to a whole number of four-wide groups; the padding lane holds zeros.
inline constexpr int kPlaneLanes = 12;

// The corners' values q[i][k] at corners (x0, y0), (x0 + ax, y0 + ay), (x0 + bx, y0 + by) give the
// planes value(x, y) = origin + gx x + gy y, with inverse_det = 1 / (ax by - bx ay).
struct PlaneCorners {
  float q[3][kPlaneLanes];
  double x0, y0, ax, ay, bx, by, inverse_det;
};
struct Planes {
  double origin[kPlaneLanes], gx[kPlaneLanes], gy[kPlaneLanes];
  float step[kPlaneLanes];  // gx as the shaders step it
};

struct PlaneMath {
  void (*Solve)(const PlaneCorners& corners, Planes& out);
  // The planes at pixel (x[i], y[i]) into spans[i].q for i < count, each rounded to float once: the
  // starts of a triangle's rows, the planes loaded once for all of them.
  void (*Evaluate)(const Planes& planes, const double* x, const double* y, int count, Span* spans);
};

// The widest path this processor has, no wider than KORVEL_SPAN_PATH allows.
const PlaneMath& PickPlaneMath();
// The path's functions, or nothing where this processor or build lacks it.
const PlaneMath* PickPathPlaneMath(SpanPath path);

}  // namespace gfx::reference
