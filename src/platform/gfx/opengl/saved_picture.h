#pragma once
// A copy of the device's picture and depth buffer on the GPU, for a frame that starts as the last one
// did to put back instead of drawing that start again. Saving blits both at the same size without
// filtering, so the copy holds exactly the bytes drawn. Putting back covers only the boxes drawn into
// since the copy was saved or last put back (what a frame draws after its start, the moving model and
// the sprites, mostly covers a part of the picture): the colour by drawing the copy's texels unchanged
// over them, which a software rasteriser spreads over its threads where a blit runs on one, the depth
// by blits. A depth blit needs the same depth format on both sides, and the window's own buffer (the
// page's canvas) does not tell its format for sure: the formats are tried in turn with a test blit, the
// one its sizes suggest first, and where none takes, no copy is kept.
#include <array>
#include <memory>

#include "platform/gfx/opengl/drawn_area.h"
#include "platform/gfx/opengl/gl.h"
#include "platform/gfx/opengl/shaders.h"

namespace gfx::opengl {

class SavedPicture {
 public:
  // Nothing when no copy of the target's buffers can be made; else made holding a copy of the target
  // as it stands. target: the frame buffer drawn into (0 for the window's own), of the given size; bound
  // for drawing again afterwards. lost is set when an error on the way says the context was lost.
  static std::unique_ptr<SavedPicture> Create(GLuint target, int width, int height, bool& lost);
  ~SavedPicture();
  SavedPicture(const SavedPicture&) = delete;
  SavedPicture& operator=(const SavedPicture&) = delete;

  // Copies the target's colour and depth into the copy.
  void Save();
  // Puts the copy back over the boxes written since. Changes the program, the vertex array, the texture
  // of unit 0, the depth test, blending and culling; leaves the write masks open and the target bound.
  void Restore();
  // The target was drawn into within the box (window coordinates), or anywhere.
  void Written(const WindowArea& area);
  void WrittenAll() { Written({0, 0, width_, height_}); }

 private:
  SavedPicture(GLuint target, int width, int height) : target_(target), width_(width), height_(height) {}
  // The frame buffer of the copy with the depth format, and the program that draws it back; false when
  // they cannot be made.
  bool MakeFramebuffer(GLenum depth_format);
  bool MakeProgram();
  void Blit(GLuint from, GLuint to, const WindowArea& area, GLbitfield mask);
  GLuint target_;
  int width_, height_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;  // colour_ a texture, depth_ a render buffer
  GLuint program_ = 0, vertices_ = 0;
  GLint boxes_uniform_ = -1;
  // The boxes written since: overlapping ones are kept apart (their union may be much larger), and
  // when there are too many, the two whose union grows least are joined.
  std::array<WindowArea, kMaxCopyBoxes> boxes_{};
  int box_count_ = 0;
};

}  // namespace gfx::opengl
