#include "platform/gfx/opengl/webgl_context.h"

#include <emscripten/html5.h>

#include "platform/gfx/opengl/gl.h"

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
    // The device draws into the canvas itself, with its depth buffer, and reads its pictures from it:
    // no multisampling, and no alpha, so that the page shows no transparency.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The canvas keeps its picture after the browser shows it, as a frame buffer of the device's own
    // would: korvel.picture() reads it at any time, and a frame presented again draws nothing.
    attributes.preserveDrawingBuffer = EM_TRUE;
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

std::string WebGLContext::RendererName() {
  const std::unique_ptr<WebGLContext> context = Create(false);
  if (!context) return "";
  // Browsers name the renderer itself only through this extension; without it GL_RENDERER is generic.
  constexpr GLenum kUnmaskedRenderer = 0x9246;
  const GLubyte* name = nullptr;
  if (emscripten_webgl_enable_extension(context->handle_, "WEBGL_debug_renderer_info") != EM_FALSE)
    name = glGetString(kUnmaskedRenderer);
  if (name == nullptr) name = glGetString(GL_RENDERER);
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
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
