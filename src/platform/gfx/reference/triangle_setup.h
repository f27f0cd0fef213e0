#pragma once
// A triangle made ready for rasterisation once, so that each band of rows it covers only walks its
// spans: fixed-point edge functions, the covered pixel box, the attribute planes and the span shader.
#include <cstdint>

#include "platform/gfx/reference/attribute_planes.h"
#include "platform/gfx/reference/span.h"

namespace gfx::reference {

struct TriangleSetup {
  // E(px, py) = a * px + b * py + c with px, py in sub-pixel units; inside where all three are >= 0.
  std::int64_t a[3], b[3], c[3];
  int min_x, max_x, min_y, max_y;  // pixels inside both the triangle's box and the target
  Planes planes;  // the attributes over the screen
  SpanShader shade;
};

}  // namespace gfx::reference
