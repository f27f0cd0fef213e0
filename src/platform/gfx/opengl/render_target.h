#pragma once
// The device's back buffer and depth buffer on the GPU: a frame buffer object with 8-bit colour
// channels and a 32-bit float depth buffer, its rows stored top to bottom as the picture's are.
// Showing it in the window copies it there upright: a blit on the desktop; in the page a draw of one
// triangle over the canvas, since WebGL's blit into the canvas costs a software rasteriser about twice
// as much. In the page, where the canvas has the back buffer's size and a depth buffer of at least 24
// bits, the device draws into the canvas itself instead (its rows bottom to top): nothing to copy at
// each present. The canvas has no alpha channel: the picture read from it is opaque, and a clear's
// alpha is not kept (the viewer clears with opaque colours and blends with the source's alpha only).
#include <memory>

#include "platform/gfx/image.h"
#include "platform/gfx/opengl/gl.h"

namespace gfx::opengl {

class RenderTarget {
 public:
  // Nothing when the frame buffer cannot be made complete. onto_window: the current window's own buffer
  // when it suits (the page's canvas), else a frame buffer of its own.
  static std::unique_ptr<RenderTarget> Create(int width, int height, bool onto_window = false);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes it the target of drawing, over its whole size.
  void Bind();
  // Whether the rows run bottom to top (the window's own buffer): drawing turns the picture over.
  bool RowsUp() const { return framebuffer_ == 0; }
  // The frame buffer drawn into: 0 for the window's own.
  GLuint Framebuffer() const { return framebuffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Fills the colour (0xAARRGGBB) and/or the depth buffer, whatever the write masks of the draws.
  void Clear(bool colour, std::uint32_t argb, bool depth, float z);
  // The colour buffer as a picture.
  void ReadInto(Image& image);
  // Copies the picture into the current window's back buffer of the given size, upright and scaled to
  // fill it (a size of 0 keeps the picture's own); nothing when it is drawn there already. In the page
  // this changes the program, the vertex array, the texture of unit 0 and the depth test, blending and
  // culling.
  void ShowInWindow(int window_width, int window_height);

 private:
  RenderTarget(int width, int height) : width_(width), height_(height) {}
  int width_, height_;
  // colour_ a texture, depth_ a render buffer; framebuffer_ 0 for the window's own buffer, without either
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
#if KORVEL_GLES
  GLuint copy_program_ = 0, copy_vertices_ = 0;
  GLint copy_window_ = -1;
#endif
};

}  // namespace gfx::opengl
