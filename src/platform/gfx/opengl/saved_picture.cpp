#include "platform/gfx/opengl/saved_picture.h"

namespace gfx::opengl {

namespace {

// The depth formats a target may have: the device's own frame buffer's first, then those a browser
// gives a canvas with a depth buffer.
constexpr GLenum kDepthFormats[] = {GL_DEPTH_COMPONENT32F, GL_DEPTH24_STENCIL8, GL_DEPTH_COMPONENT24,
                                    GL_DEPTH_COMPONENT16};

}  // namespace

std::unique_ptr<SavedPicture> SavedPicture::Create(GLuint target, int width, int height, bool& lost) {
  if (TakeErrors().Lost) {
    lost = true;
    return nullptr;
  }
  for (const GLenum depth_format : kDepthFormats) {
    std::unique_ptr<SavedPicture> copy(new SavedPicture(target, width, height));
    glGenFramebuffers(1, &copy->framebuffer_);
    glGenRenderbuffers(1, &copy->colour_);
    glGenRenderbuffers(1, &copy->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, copy->colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, copy->depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depth_format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, copy->framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, copy->colour_);
    const GLenum attachment = depth_format == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, copy->depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) copy->Save();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    const GLErrors errors = TakeErrors();
    if (errors.Lost) {
      lost = true;
      return nullptr;
    }
    if (complete && !errors.Any) return copy;
  }
  return nullptr;
}

SavedPicture::~SavedPicture() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
}

void SavedPicture::Save() { Blit(target_, framebuffer_); }

void SavedPicture::Restore() { Blit(framebuffer_, target_); }

void SavedPicture::Blit(GLuint from, GLuint to) {
  // Whether write masks apply to a blit differs between implementations: open, they cannot matter.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

}  // namespace gfx::opengl
