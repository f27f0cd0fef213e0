#pragma once
// The rows of a triangle's pixels, ready for shading, and the shaders that fill them.
#include <cstdint>

#include "platform/gfx/reference/rasterizer.h"

namespace gfx::reference {

// Interpolated per pixel: z, rhw, then r, g, b, a, sr, sg, sb, u, v (divided by w where the triangle
// is shaded with perspective correction).
enum Attribute { kZ, kRhw, kR, kG, kB, kA, kSr, kSg, kSb, kU, kV, kAttributes };

// One row of a triangle's pixels.
struct Span {
  std::uint32_t* colour;
  float* depth;
  int count;
  float q[kAttributes + 1];  // at the first pixel; the last lane is the planes' padding, written with them
};

// Rows of one triangle, shaded by one call: the attributes step alike on every row, so what a shader
// makes of the steps (and of the state) is made once for the rows rather than once a row. Most spans
// are a few pixels long, so that start is a large part of their cost.
struct SpanRows {
  const Span* spans;  // on different rows: no pixel is in two of them
  int count;
  float step[kAttributes];  // per pixel to the right
};

// How texture stage 0 combines: the form every mesh and sprite uses (texture x diffuse, alpha from
// the texture) has its own loops; anything else goes through the general combiner.
enum class StageMode { TextureTimesDiffuse, General };
enum class BlendMode { Off, SourceAlpha, General };

struct ShaderKey {
  StageMode Stage;
  BlendMode Blend;
  bool Textured, Specular, Perspective;
};

using SpanShader = void (*)(const SpanRows& rows, const PixelState& state);

// The ways spans can be shaded, narrowest first. All give the same pixels.
enum class SpanPath { Portable, Sse2, Avx2 };

ShaderKey ShaderKeyFor(const PixelState& state, bool textured, bool perspective);
// The shaders of one draw's triangles, picked once for the draw: with and without perspective correction.
struct DrawShaders {
  SpanShader Affine, Perspective;
};
DrawShaders PickDrawShaders(const PixelState& state);
// The widest path KORVEL_SPAN_PATH allows (read once).
SpanPath AllowedSpanPath();
// The shader for the key: the widest path this processor has for it, no wider than KORVEL_SPAN_PATH
// allows (read once), else the portable one.
SpanShader PickSpanShader(const ShaderKey& key);
// The widest path a setting allows: "portable", "sse2" or "avx2"; anything else (or none) allows all.
SpanPath SpanPathLimit(const char* setting);
// The shader for the key on one path, or nothing where the path has none for the key or this
// processor lacks it. The portable path has a shader for every key.
SpanShader PickPathSpanShader(const ShaderKey& key, SpanPath path);
SpanShader PickPortableSpanShader(const ShaderKey& key);
SpanShader PickSse2SpanShader(const ShaderKey& key);
SpanShader PickAvx2SpanShader(const ShaderKey& key);

}  // namespace gfx::reference
