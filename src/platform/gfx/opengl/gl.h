#pragma once
// OpenGL as this folder uses it; nothing outside platform/gfx/opengl includes it. On the desktop
// OpenGL 3.3 core through EGL; in the browser page WebGL 2 (OpenGL ES 3.0) through Emscripten, where
// KORVEL_GLES is 1 and the few calls ES lacks take another way.
#if defined(__EMSCRIPTEN__)
#define KORVEL_GLES 1
#include <GLES3/gl3.h>
#else
#define KORVEL_GLES 0
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#endif

namespace gfx::opengl {

// WebGL reports a lost context with an error code of its own.
#if KORVEL_GLES
constexpr GLenum kContextLostError = 0x9242;
#else
constexpr GLenum kContextLostError = GL_CONTEXT_LOST;
#endif

// The errors recorded since the last look: whether there were any, and whether one tells of the loss
// of the context (a driver reset).
struct GLErrors {
  bool Any = false, Lost = false;
};
inline GLErrors TakeErrors() {
  GLErrors errors;
  for (int i = 0; i < 16; ++i) {  // a lost context may keep reporting errors: look at a few only
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    errors.Any = true;
    errors.Lost = errors.Lost || error == kContextLostError;
  }
  return errors;
}

}  // namespace gfx::opengl
