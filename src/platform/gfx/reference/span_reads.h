#pragma once
// Which interpolated attributes a span shader of given flags reads, so the wide shaders start and step
// only those: each attribute steps on its own, so leaving the others out changes no value that is read.
// (Each shader walks them with a lambda of its own, so the code is built for that shader's processor.)
#include "platform/gfx/reference/span.h"

namespace gfx::reference {

constexpr bool ShaderReads(int k, bool textured, bool specular, bool perspective) {
  switch (k) {
    case kZ: case kR: case kG: case kB: return true;
    case kRhw: return perspective;
    case kSr: case kSg: case kSb: return specular;
    case kU: case kV: return textured;
    default: return false;  // alpha comes from the texture, or is opaque
  }
}

}  // namespace gfx::reference
