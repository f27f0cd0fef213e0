#include "platform/gfx/opengl/saved_picture.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/gfx/opengl/program.h"

namespace gfx::opengl {

namespace {

// The depth formats a target may have: the device's own frame buffer's first, then those a browser
// gives a canvas with a depth buffer.
constexpr GLenum kDepthFormats[] = {GL_DEPTH_COMPONENT32F, GL_DEPTH24_STENCIL8, GL_DEPTH_COMPONENT24,
                                    GL_DEPTH_COMPONENT16};

// The format the target's depth buffer most likely has, from its sizes, or 0. A window's own buffer
// may hold another (the test blit tells), but trying this one first spares the usual case a failed
// blit, which a browser logs on its console. A 24-bit depth buffer mostly lies beside 8 bits of
// stencil whether the buffer shows them or not: a browser gives one to a canvas asked for depth alone.
GLenum LikelyDepthFormat(GLuint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  const GLenum depth = target == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
  const auto get = [depth](GLenum what) {
    GLint value = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth, what, &value);
    return value;
  };
  // Sizes are asked only of a buffer that is there: asking them of none is an error.
  if (get(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE) return 0;
  if (get(GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_FLOAT) return GL_DEPTH_COMPONENT32F;
  switch (get(GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE)) {
    case 24: return GL_DEPTH24_STENCIL8;
    case 16: return GL_DEPTH_COMPONENT16;
    default: return 0;
  }
}

std::int64_t Size(const WindowArea& a) {
  return static_cast<std::int64_t>(a.Right - a.Left) * static_cast<std::int64_t>(a.Bottom - a.Top);
}

bool Holds(const WindowArea& outer, const WindowArea& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
         outer.Bottom >= inner.Bottom;
}

}  // namespace

std::unique_ptr<SavedPicture> SavedPicture::Create(GLuint target, int width, int height, bool& lost) {
  if (TakeErrors().Lost) {
    lost = true;
    return nullptr;
  }
  std::vector<GLenum> formats(std::begin(kDepthFormats), std::end(kDepthFormats));
  const auto likely = std::find(formats.begin(), formats.end(), LikelyDepthFormat(target));
  std::rotate(formats.begin(), likely, likely == formats.end() ? likely : likely + 1);
  for (const GLenum depth_format : formats) {
    std::unique_ptr<SavedPicture> copy(new SavedPicture(target, width, height));
    const bool made = copy->MakeFramebuffer(depth_format);
    if (made) copy->Save();  // the test blit
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    const GLErrors errors = TakeErrors();
    if (errors.Lost) {
      lost = true;
      return nullptr;
    }
    if (made && !errors.Any) return copy->MakeProgram() ? std::move(copy) : nullptr;
  }
  return nullptr;
}

bool SavedPicture::MakeFramebuffer(GLenum depth_format) {
  glGenFramebuffers(1, &framebuffer_);
  glGenTextures(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, depth_format, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  const GLenum attachment = depth_format == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool SavedPicture::MakeProgram() {
  program_ = LinkProgram(PictureCopyShaders());
  if (program_ == 0) return false;
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_picture"), 0);
  glUniform2f(glGetUniformLocation(program_, "u_target_size"), static_cast<float>(width_), static_cast<float>(height_));
  boxes_uniform_ = glGetUniformLocation(program_, "u_boxes");
  glGenVertexArrays(1, &vertices_);  // no attributes: the corners come from the vertex ids
  return boxes_uniform_ >= 0;
}

SavedPicture::~SavedPicture() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteTextures(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  if (program_ != 0) glDeleteProgram(program_);
  if (vertices_ != 0) glDeleteVertexArrays(1, &vertices_);
}

void SavedPicture::Save() {
  Blit(target_, framebuffer_, {0, 0, width_, height_}, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  box_count_ = 0;
}

void SavedPicture::Restore() {
  if (box_count_ == 0) return;  // nothing drawn since: the target holds the copy
  float corners[kMaxCopyBoxes * 4];
  for (int i = 0; i < box_count_; ++i) {
    const WindowArea& b = boxes_[static_cast<std::size_t>(i)];
    corners[i * 4] = static_cast<float>(b.Left);
    corners[i * 4 + 1] = static_cast<float>(b.Top);
    corners[i * 4 + 2] = static_cast<float>(b.Right);
    corners[i * 4 + 3] = static_cast<float>(b.Bottom);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(program_);
  glUniform4fv(boxes_uniform_, box_count_, corners);
  glBindVertexArray(vertices_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glDrawArrays(GL_TRIANGLES, 0, box_count_ * 6);
  glBindTexture(GL_TEXTURE_2D, 0);
  for (int i = 0; i < box_count_; ++i)
    Blit(framebuffer_, target_, boxes_[static_cast<std::size_t>(i)], GL_DEPTH_BUFFER_BIT);
  box_count_ = 0;
}

void SavedPicture::Written(const WindowArea& area) {
  const WindowArea a{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, width_),
                     std::min(area.Bottom, height_)};
  if (a.Empty()) return;
  const auto begin = boxes_.begin(), end = boxes_.begin() + box_count_;
  if (std::any_of(begin, end, [&](const WindowArea& b) { return Holds(b, a); })) return;
  if (box_count_ < kMaxCopyBoxes) {
    boxes_[static_cast<std::size_t>(box_count_++)] = a;
    return;
  }
  const auto growth = [&](const WindowArea& b) { return Size(a.With(b)) - Size(b); };
  WindowArea& nearest = *std::min_element(begin, end, [&](const WindowArea& x, const WindowArea& y) {
    return growth(x) < growth(y);
  });
  nearest = nearest.With(a);
}

void SavedPicture::Blit(GLuint from, GLuint to, const WindowArea& area, GLbitfield mask) {
  // Whether write masks apply to a blit differs between implementations: open, they cannot matter.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(area.Left, area.Top, area.Right, area.Bottom, area.Left, area.Top, area.Right, area.Bottom, mask,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

}  // namespace gfx::opengl
