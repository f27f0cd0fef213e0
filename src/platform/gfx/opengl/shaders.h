#pragma once
// The shader programs of the OpenGL device, in two forms: with the fixed-function vertex stage
// (transform and per-vertex lighting on the GPU) and without it, for vertices the CPU has already
// transformed and lit. The pixel stage (texture stage 0 and the specular add) is written for what a
// draw needs of it: a software rasteriser runs every branch of a shader for every pixel, so a choice
// that holds for a whole draw is made when the program is built, not in the shader.
#include <cstdint>
#include <string>

namespace gfx::opengl {

// What the vertex shader is given, as the uniform u_input says.
enum class VertexInput { Model = 0, Screen = 1, Clip = 2 };

// Where a pixel's texel comes from: no texture (white), the texture sampled at the coordinates, or the
// texel whose square holds the coordinates of a pixel on the screen (the reference device's pick).
enum class TexelSource : std::uint8_t { None, Sampled, Screen };

// What one half (colour or alpha) of texture stage 0 makes of the diffuse colour and the texel.
enum class StageResult : std::uint8_t {
  Diffuse, Texel, DiffuseTimesDiffuse, DiffuseTimesTexel, TexelTimesDiffuse, TexelTimesTexel
};

// Everything the pixel stage of a draw depends on beside its inputs; one program for each.
struct PixelStage {
  TexelSource Texel = TexelSource::None;
  StageResult Colour = StageResult::Diffuse, Alpha = StageResult::Diffuse;
  bool Specular = false;
  friend bool operator==(const PixelStage&, const PixelStage&) = default;
};

// A texture stage's operation and two arguments (the device's values) as what it makes.
StageResult StageResultOf(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2);

struct ShaderSources {
  std::string Vertex, Fragment;
};

// Whether this build's OpenGL is WebGL 2 (OpenGL ES 3.0) rather than desktop OpenGL 3.3 core.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kGles = true;
#else
inline constexpr bool kGles = false;
#endif

// with_lighting: the form that transforms and lights model-space vertices itself. gles: written for
// WebGL 2 rather than desktop OpenGL. pixels: the pixel stage the program draws with. rows_up: the
// target's rows run bottom to top (a window's own buffer) rather than top to bottom as the picture's.
ShaderSources DefaultShaders(bool with_lighting, bool gles = kGles, const PixelStage& pixels = {},
                             bool rows_up = false);

// The program that puts a kept picture back: over each box of the uniform array u_boxes (x0, y0, x1,
// y1 in window pixels; six vertices each, one draw for them all) every pixel takes the texel under it
// from the texture u_picture, unchanged. u_target_size is the target's size in pixels.
inline constexpr int kMaxCopyBoxes = 8;
ShaderSources PictureCopyShaders(bool gles = kGles);

}  // namespace gfx::opengl
