#pragma once
// The browser page's WebGL 2 context on its panel canvas (#panel), with the calls of EglContext the
// device makes. The page has one canvas and a canvas one WebGL context: it is made once and kept for
// every device after. Presenting draws into the canvas itself, which the browser shows when the
// page's task ends. Where the browser gives no WebGL 2, Create returns nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace gfx::opengl {

class WebGLContext {
 public:
  static std::unique_ptr<WebGLContext> Create(bool x11);
  // The page's WebGL renderer (GL_RENDERER, unmasked where the browser tells it); empty without WebGL 2.
  static std::string RendererName();
  WebGLContext(const WebGLContext&) = delete;
  WebGLContext& operator=(const WebGLContext&) = delete;

  bool MakeCurrent();
  static void ReleaseCurrent();
  bool OnX11() const { return false; }
  bool AttachWindow(std::uintptr_t, int) { return false; }
  // The canvas's drawing buffer in pixels.
  std::pair<int, int> WindowSize() const;
  bool HasWindow() const { return true; }
  // Nothing to swap: the browser shows the canvas. False once the context is lost.
  bool SwapBuffers() { return !Lost(); }
  // Whether the browser took the context away (a GPU reset, too many contexts).
  bool Lost() const;

 private:
  explicit WebGLContext(int handle) : handle_(handle) {}
  int handle_;
};

}  // namespace gfx::opengl
