#pragma once
// The pixel side of the reference device: triangle set-up, rasterisation with pixel centres on
// integer coordinates and the top-left fill rule, perspective-correct interpolation, texture stage 0,
// the specular add, the depth test and blending.
#include <cstdint>
#include <vector>

#include "platform/gfx/image.h"

namespace gfx::reference {

// A vertex on the screen: pixel position, depth 0..1, 1 / w, and the attributes as the vertex
// stage left them (not yet divided by w).
struct RasterVertex {
  float x, y, z, rhw;
  float r, g, b, a;
  float sr, sg, sb;
  float u, v;
};

// The states that decide what a pixel becomes, fixed for one draw call.
struct PixelState {
  bool DepthTest = true;
  bool DepthWrite = true;
  bool Blend = false;
  std::uint32_t SrcBlend = 0, DestBlend = 0;
  const Image* Texture = nullptr;  // stage 0; nothing counts as white, alpha 1
  std::uint32_t ColorOp = 0, ColorArg1 = 0, ColorArg2 = 0;
  std::uint32_t AlphaOp = 0, AlphaArg1 = 0, AlphaArg2 = 0;
  bool Specular = false;
  // Added to texel coordinates (coordinate x size) before they are rounded down. Pixels on the screen
  // whose centres fall exactly on a texel edge would otherwise pick either texel, by the rounding of
  // the interpolation; with it they pick the texel that starts there, on either device.
  float TexelBias = 0.0f;
};

// The texel bias of pixels drawn from vertices already on the screen (sprites). The OpenGL device's
// shader for such vertices adds the same.
inline constexpr float kScreenTexelBias = 1.0f / 512.0f;

struct RenderTarget {
  Image* Color = nullptr;
  std::vector<float>* Depth = nullptr;  // one value per pixel, 0 (near) .. 1 (far)
};

struct TriangleSetup;  // reference/triangle_setup.h
struct DrawShaders;    // reference/span.h

// Prepares the triangle for drawing whatever its winding (culling is the caller's): its edges, the
// pixels of a target of this size it may cover and its attribute planes. False when it covers none.
bool SetUpTriangle(int width, int height, const PixelState& state, const RasterVertex& v0,
                   const RasterVertex& v1, const RasterVertex& v2, TriangleSetup& out);
// The same with the draw's shaders picked already (PickDrawShaders of its state).
bool SetUpTriangle(int width, int height, const DrawShaders& shaders, const RasterVertex& v0,
                   const RasterVertex& v1, const RasterVertex& v2, TriangleSetup& out);

// Draws the rows first_row .. last_row - 1 of a set-up triangle. Every pixel comes out the same however
// the rows are split, so bands of rows can be drawn on different threads.
void RasterizeRows(const RenderTarget& target, const PixelState& state, const TriangleSetup& setup, int first_row,
                   int last_row);

// Both of the above: draws the triangle's pixels on rows first_row .. last_row - 1.
void RasterizeTriangle(const RenderTarget& target, const PixelState& state, const RasterVertex& v0,
                       const RasterVertex& v1, const RasterVertex& v2, int first_row, int last_row);

}  // namespace gfx::reference
