#include "platform/gfx/opengl/webgl_context.h"

#include <emscripten/html5.h>

namespace gfx::opengl {

namespace {

constexpr const char* kCanvas = "#panel";

// The page's context once made; 0 before (and while the browser refuses one).
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_context = 0;

}  // namespace

std::unique_ptr<WebGLContext> WebGLContext::Create(bool) {
  if (g_context <= 0) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The device draws into frame buffers of its own and copies each frame into the canvas with a blit,
    // which needs a canvas without multisampling; no alpha, so that the page shows no transparency.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // korvel.picture() reads the device's own frame buffer, never the canvas: nothing to preserve.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.enableExtensionsByDefault = EM_FALSE;
    g_context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (g_context <= 0) {
      g_context = 0;
      return nullptr;
    }
  }
  std::unique_ptr<WebGLContext> made(new WebGLContext(g_context));
  if (made->Lost() || !made->MakeCurrent()) return nullptr;
  return made;
}

bool WebGLContext::MakeCurrent() {
  if (emscripten_webgl_get_current_context() == handle_) return true;
  return emscripten_webgl_make_context_current(handle_) == EMSCRIPTEN_RESULT_SUCCESS;
}

void WebGLContext::ReleaseCurrent() { emscripten_webgl_make_context_current(0); }

std::pair<int, int> WebGLContext::WindowSize() const {
  int width = 0, height = 0;
  if (emscripten_webgl_get_drawing_buffer_size(handle_, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) return {0, 0};
  return {width, height};
}

bool WebGLContext::Lost() const { return emscripten_is_webgl_context_lost(handle_) != EM_FALSE; }

}  // namespace gfx::opengl
