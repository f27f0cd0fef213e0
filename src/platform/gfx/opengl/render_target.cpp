/*
 * Makes the device's drawing target and copies or reads its picture. Create either binds the
 * page's canvas (frame buffer 0) when WindowSuits passes, or builds a frame buffer from an RGBA8
 * texture and a 32-bit float depth render buffer, adding in the GLES build the copy program and
 * empty vertex array that ShowInWindow draws with. ShowInWindow ends by binding the target again
 * so drawing continues into it.
 */
#include "platform/gfx/opengl/render_target.h"

#include <algorithm>
#include <cstddef>

#include "platform/gfx/opengl/program.h"

namespace gfx::opengl {

#if KORVEL_GLES
namespace {

// One triangle over the whole canvas; each pixel takes the picture's point under it, rows turned
// upright (the canvas's rows run bottom to top).
const ShaderSources kCopyShaders = {
    R"(#version 300 es
void main() {
  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)",
    R"(#version 300 es
precision highp float;
uniform highp sampler2D u_picture;
uniform vec2 u_window;
out vec4 o_colour;
void main() {
  vec2 at = gl_FragCoord.xy / u_window;
  o_colour = texture(u_picture, vec2(at.x, 1.0 - at.y));
}
)"};

}  // namespace
#endif

#if KORVEL_GLES
namespace {

// Whether the current window's own buffer can be the target: a depth buffer fine enough to keep the
// pictures of the frame buffer's float depth.
bool WindowSuits() {
  // Binding 0 makes the query below read the window's own buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depth_bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth_bits);
  return depth_bits >= 24;
}

}  // namespace
#endif

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, bool onto_window) {
  // On the canvas path framebuffer_, colour_ and depth_ stay 0, so RowsUp is true and the
  // destructor deletes none of them.
  std::unique_ptr<RenderTarget> t(new RenderTarget(width, height));
#if KORVEL_GLES
  if (onto_window && WindowSuits()) {
    t->Bind();
    return t;
  }
#else
  (void)onto_window;
#endif
  glGenFramebuffers(1, &t->framebuffer_);
  glGenTextures(1, &t->colour_);
  glGenRenderbuffers(1, &t->depth_);
  glBindTexture(GL_TEXTURE_2D, t->colour_);
  // Null data: storage only, its contents are left to the first clear or draw.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Nearest filtering and a single level make the texture complete without mipmaps and copy it
  // pixel for pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
  // Returning null destroys t, whose destructor deletes the objects made so far.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;
#if KORVEL_GLES
  t->copy_program_ = LinkProgram(kCopyShaders);
  if (t->copy_program_ == 0) return nullptr;
  glUseProgram(t->copy_program_);
  // The sampler reads unit 0, where ShowInWindow binds the colour texture.
  glUniform1i(glGetUniformLocation(t->copy_program_, "u_picture"), 0);
  t->copy_window_ = glGetUniformLocation(t->copy_program_, "u_window");
  glGenVertexArrays(1, &t->copy_vertices_);  // no attributes: the triangle comes from the vertex ids
#endif
  t->Bind();
  return t;
}

RenderTarget::~RenderTarget() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteTextures(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
#if KORVEL_GLES
  if (copy_program_ != 0) glDeleteProgram(copy_program_);
  if (copy_vertices_ != 0) glDeleteVertexArrays(1, &copy_vertices_);
#endif
}

void RenderTarget::Bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::Clear(bool colour, std::uint32_t argb, bool depth, float z) {
  GLbitfield mask = 0;
  if (colour) {
    // For example argb 0x80FF4020 gives red 1.0, green 0x40/255 ≈ 0.25, blue 0x20/255 ≈ 0.125 and
    // alpha 0x80/255 ≈ 0.5.
    auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    glClearColor(channel(16), channel(8), channel(0), channel(24));
    // The masks are opened so the clear reaches every channel whatever a draw set; they stay open
    // after the clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
#if KORVEL_GLES
    glClearDepthf(z);
#else
    glClearDepth(static_cast<double>(z));
#endif
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  // A call with neither flag clears nothing.
  if (mask != 0) glClear(mask);
}

void RenderTarget::ReadInto(Image& image) {
  // The image is remade only when its size differs, so a same-sized image keeps its memory.
  if (image.Width != width_ || image.Height != height_) image = Image(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows of 4-byte pixels never need padding at alignment 4.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
#if KORVEL_GLES
  // WebGL reads R, G, B, A bytes only: the picture's pixels hold B, G, R, A. The canvas has no alpha: opaque.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // Only the canvas is forced opaque; a frame buffer of its own keeps the alpha that was drawn.
  const std::uint32_t opaque = RowsUp() ? 0xFF000000u : 0u;
  // Bytes R, G, B, A read as a little-endian word 0xAABBGGRR; swapping the low and third bytes
  // gives 0xAARRGGBB, e.g. red 0xFF0000FF becomes 0xFFFF0000.
  for (std::uint32_t& p : image.Pixels) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16) | opaque;
  if (RowsUp()) {
    const auto row = static_cast<std::ptrdiff_t>(width_);
    auto top = image.Pixels.begin(), bottom = image.Pixels.end() - row;
    // Swaps the first row with the last, moving inwards until they meet; with an odd row count the
    // middle row stays put.
    for (; top < bottom; top += row, bottom -= row) std::swap_ranges(top, top + row, bottom);
  }
#else
  // BGRA with 8_8_8_8_REV makes each 32-bit word read 0xAARRGGBB directly, so no swap is needed.
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.Pixels.data());
#endif
}

void RenderTarget::ShowInWindow(int window_width, int window_height) {
  // A size of 0 or less keeps the picture's own size.
  const int to_width = window_width > 0 ? window_width : width_;
  const int to_height = window_height > 0 ? window_height : height_;
  const bool scaled = to_width != width_ || to_height != height_;
#if KORVEL_GLES
  if (RowsUp()) return;  // drawn there already
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, to_width, to_height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(copy_program_);
  // The fragment shader divides gl_FragCoord by this size, so the picture stretches over the whole
  // window.
  glUniform2f(copy_window_, static_cast<float>(to_width), static_cast<float>(to_height));
  glBindVertexArray(copy_vertices_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // Linear filtering only when scaling; at the same size each pixel is copied exactly.
  const GLint filter = scaled ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // The vertices (-1,-1), (3,-1) and (-1,3) make a triangle that covers the whole clip square.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
#else
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The destination runs from to_height down to 0, turning the rows over so the picture's first
  // row lands at the window's top.
  glBlitFramebuffer(0, 0, width_, height_, 0, to_height, to_width, 0, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
#endif
  // The copy changed the frame buffer binding and the viewport; this restores both for drawing.
  Bind();
}

}  // namespace gfx::opengl
