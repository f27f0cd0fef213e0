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
