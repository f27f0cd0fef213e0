#pragma once
// A copy of the device's picture and depth buffer on the GPU, for a frame that starts as the last one
// did to put back instead of drawing that start again. Both are copied in one blit of the same size
// without filtering, so the copy holds exactly the bytes drawn. A depth blit needs the same depth
// format on both sides, and the window's own buffer (the page's canvas) does not tell its format: the
// formats are tried in turn with a test blit, and where none takes, no copy is kept.
#include <memory>

#include "platform/gfx/opengl/gl.h"

namespace gfx::opengl {

class SavedPicture {
 public:
  // Nothing when no copy of the target's buffers can be made. target: the frame buffer drawn into (0
  // for the window's own), of the given size; bound for drawing again afterwards. lost is set when an
  // error on the way says the context was lost.
  static std::unique_ptr<SavedPicture> Create(GLuint target, int width, int height, bool& lost);
  ~SavedPicture();
  SavedPicture(const SavedPicture&) = delete;
  SavedPicture& operator=(const SavedPicture&) = delete;

  // Copies the target's colour and depth into the copy, and back. Both leave the colour and depth
  // write masks open and the target bound for drawing.
  void Save();
  void Restore();

 private:
  SavedPicture(GLuint target, int width, int height) : target_(target), width_(width), height_(height) {}
  void Blit(GLuint from, GLuint to);
  GLuint target_;
  int width_, height_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace gfx::opengl
