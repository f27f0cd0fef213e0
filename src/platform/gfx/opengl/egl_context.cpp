/*
 * Makes an OpenGL 3.3 core context through EGL that can be current without any surface. Create
 * tries the X11 platform first when asked, then Mesa's surfaceless one; on each it opens and
 * initialises a display, requires the surfaceless-context extension, chooses a config, makes the
 * context and keeps it only if it can be made current. AttachWindow comes later and adds a window
 * surface; until then WindowSize answers 0 x 0 and SwapBuffers fails.
 */
#include "platform/gfx/opengl/egl_context.h"

#include <string_view>

namespace gfx::opengl {

namespace {

// Compares whole space-separated names, so a name never matches inside a longer one; a null list
// counts as lacking it. When find returns npos, substr takes the rest, so the last name is still
// compared before the loop stops.
bool HasExtension(const char* list, std::string_view name) {
  if (list == nullptr) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// The display of a platform, initialised. Displays are shared by every context of the process and
// are never terminated: terminating one would take the other devices' contexts with it.
EGLDisplay OpenDisplay(EGLenum platform, const char* extension) {
  if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), extension)) return EGL_NO_DISPLAY;
  EGLDisplay display = eglGetPlatformDisplay(platform, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  // The version must be at least 1.5: 1.4 gives 14 and is refused, 1.5 gives 15 and passes.
  if (!eglInitialize(display, &major, &minor) || major * 10 + minor < 15) return EGL_NO_DISPLAY;
  return display;
}

EGLConfig ChooseConfig(EGLDisplay display, bool window) {
  // A surface type of 0 asks for no particular surface, as surfaceless contexts need none.
  const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, window ? EGL_WINDOW_BIT : 0,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Only the first matching config is taken.
  if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return nullptr;
  return config;
}

EGLContext MakeContext(EGLDisplay display, EGLConfig config) {
  // eglCreateContext makes a context of the API bound on this thread, so desktop OpenGL is bound
  // first.
  if (!eglBindAPI(EGL_OPENGL_API)) return EGL_NO_CONTEXT;
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

}  // namespace

// A context on the display that can be current without a surface; nothing where any part fails.
std::unique_ptr<EglContext> EglContext::Create(bool x11) {
  struct Platform {
    EGLenum Name;
    const char* Extension;
  };
  const Platform x11_platform{EGL_PLATFORM_X11_KHR, "EGL_KHR_platform_x11"};
  const Platform surfaceless{EGL_PLATFORM_SURFACELESS_MESA, "EGL_MESA_platform_surfaceless"};
  for (const Platform& platform : {x11_platform, surfaceless}) {
    const bool on_x11 = platform.Name == EGL_PLATFORM_X11_KHR;
    // Without x11 only the surfaceless platform is tried.
    if (on_x11 && !x11) continue;
    EGLDisplay display = OpenDisplay(platform.Name, platform.Extension);
    if (display == EGL_NO_DISPLAY || !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
      continue;
    EGLConfig config = ChooseConfig(display, on_x11);
    if (config == nullptr) continue;
    EGLContext context = MakeContext(display, config);
    if (context == EGL_NO_CONTEXT) continue;
    // Owned before MakeCurrent, so that a context which cannot be made current is destroyed by the
    // destructor before the next platform is tried.
    std::unique_ptr<EglContext> made(new EglContext(display, config, context, on_x11));
    if (made->MakeCurrent()) return made;
  }
  return nullptr;
}

bool EglContext::AttachWindow(std::uintptr_t window, int swap_interval) {
  if (!x11_ || surface_ != EGL_NO_SURFACE || window == 0) return false;
  // The X11 platform takes a pointer to the window id.
  unsigned long native = window;
  EGLSurface surface = eglCreatePlatformWindowSurface(display_, config_, &native, nullptr);
  if (surface == EGL_NO_SURFACE) return false;
  // On failure the surface is destroyed and the context made current again without a surface,
  // leaving it as it was.
  if (eglMakeCurrent(display_, surface, surface, context_) != EGL_TRUE) {
    eglDestroySurface(display_, surface);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    return false;
  }
  surface_ = surface;
  eglSwapInterval(display_, swap_interval);
  return true;
}

std::pair<int, int> EglContext::WindowSize() const {
  EGLint width = 0, height = 0;
  if (surface_ == EGL_NO_SURFACE || eglQuerySurface(display_, surface_, EGL_WIDTH, &width) != EGL_TRUE ||
      eglQuerySurface(display_, surface_, EGL_HEIGHT, &height) != EGL_TRUE)
    return {0, 0};
  return {width, height};
}

EglContext::~EglContext() {
  // Released from the thread before its surface and the context itself are destroyed.
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  eglDestroyContext(display_, context_);
}

bool EglContext::MakeCurrent() {
  // Skips the EGL call when this context is already current.
  if (eglGetCurrentContext() == context_) return true;
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

void EglContext::ReleaseCurrent() {
  EGLDisplay display = eglGetCurrentDisplay();
  if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool EglContext::SwapBuffers() { return surface_ != EGL_NO_SURFACE && eglSwapBuffers(display_, surface_) == EGL_TRUE; }

}  // namespace gfx::opengl
