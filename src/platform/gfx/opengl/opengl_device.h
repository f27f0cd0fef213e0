#pragma once
// The hardware device: the device interface on OpenGL 3.3 core (in the browser page on WebGL 2),
// drawing the same pictures as the reference device. With GPU vertex processing the shader programs transform and light the
// vertices; with CPU vertex processing the shared vertex stage does that work and the
// GPU gets transformed, lit vertices. It draws into its own frame buffer; Present shows it in the
// device window's X11 window where EGL can draw there, else hands the window the read-back picture;
// in the page it draws straight into the canvas where that has the back buffer's size.
// A frame that draws exactly what the last presented one drew is not drawn again (RepeatedFrames), and
// the unchanged start of a frame is put back from a copy on the GPU instead of drawn.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device_base.h"
#include "platform/gfx/pipeline/repeated_frames.h"
#include "platform/gfx/pipeline/vertex_stage.h"

namespace gfx {

namespace opengl {
// The context of this build: EGL on the desktop, the page's WebGL 2 canvas in the browser.
#if defined(__EMSCRIPTEN__)
class WebGLContext;
using Context = WebGLContext;
#else
class EglContext;
using Context = EglContext;
#endif
class ProgramSet;
class RenderTarget;
class ResourceCache;
class SavedPicture;
struct ShaderSources;
enum class VertexInput;
}  // namespace opengl

enum class VertexProcessing { Gpu, Cpu };

// Whether an OpenGL renderer's name (GL_RENDERER) is one of the renderers that draw on the CPU:
// Mesa's llvmpipe, softpipe and swrast, Google's SwiftShader, Microsoft's GDI renderer and the like.
bool IsSoftwareRenderer(std::string_view renderer);
// Whether a renderer shades vertices so slowly that the device draws faster with the vertex work on the
// CPU: Google's SwiftShader (the browsers' software WebGL). Mesa's llvmpipe is faster the other way.
bool PrefersCpuVertices(std::string_view renderer);

class OpenGLDevice final : public DeviceBase {
 public:
  // Nothing when no OpenGL 3.3 core (or WebGL 2) context can be made, the shaders do not compile or the back
  // buffer is empty or larger than 8192 x 8192. sources replaces the built-in shaders (for tests).
  static std::unique_ptr<OpenGLDevice> Create(const PresentParameters& params, VertexProcessing vertices,
                                              const opengl::ShaderSources* sources = nullptr);
  ~OpenGLDevice() override;

  bool Clear(unsigned flags, Color color, float z, std::uint32_t stencil) override;
  bool BeginScene() override;
  bool EndScene() override;
  // False while the context is lost; Reset then makes a new one.
  bool Present() override;
  bool Reset(const PresentParameters& params) override;
  const Image& BackBuffer() const override;

  bool DrawPrimitive(PrimitiveType type, unsigned start_vertex, unsigned primitive_count) override;
  bool DrawIndexedPrimitive(PrimitiveType type, unsigned min_index, unsigned num_vertices, unsigned start_index,
                            unsigned primitive_count) override;

  VertexProcessing Vertices() const { return vertices_; }
  // The context's GL_RENDERER: who draws.
  const std::string& Renderer() const { return renderer_; }
  // Whether Present draws into the window itself rather than handing it a picture.
  bool PresentsToWindow() const;
  // Drops the context as a driver reset would, so that the next Present fails (for tests).
  void LoseContext();
  // The frames presented again without drawing; Frames().Enable(false) draws every frame.
  pipeline::RepeatedFrames& Frames() { return frames_; }
  const pipeline::RepeatedFrames& Frames() const { return frames_; }

 private:
  OpenGLDevice(const PresentParameters& params, VertexProcessing vertices);
  // A context with the program and the frame buffer, ready to draw; false when any part fails.
  bool MakeContext(const opengl::ShaderSources* sources);
  bool Ready();
  // Deletes the context's objects, or only forgets them when the context cannot be made current.
  void ReleaseObjects();
  // Sets the pixel states, the program and its uniforms for a draw of the current state; false when
  // the program it needs does not build.
  bool PrepareDraw(opengl::VertexInput input);
  void ClearNow(unsigned flags, Color color, float z);
  bool DrawNow(const pipeline::DrawCall& call);
  // Draws through the shared vertex stage: the CPU transforms and lights.
  bool DrawProcessed(bool indexed, PrimitiveType type, unsigned first, unsigned primitive_count);
  bool DrawOnGpu(bool indexed, PrimitiveType type, unsigned first, unsigned primitive_count);
  // Keep a copy of the picture and depth buffer as they stand, and put it back; false when the device
  // cannot (no copy of the target's formats, a lost context).
  bool SaveStart();
  bool RestoreStart();

  PresentParameters params_;
  VertexProcessing vertices_;
  std::string renderer_;
  bool in_scene_ = false;
  bool lost_ = false;
  bool window_refused_ = false;  // EGL could not draw into the desktop window
  std::unique_ptr<opengl::Context> context_;
  std::unique_ptr<opengl::ProgramSet> programs_;
  std::unique_ptr<opengl::RenderTarget> target_;
  std::unique_ptr<opengl::ResourceCache> cache_;
  std::unique_ptr<opengl::SavedPicture> saved_start_;
  bool saved_start_tried_ = false;  // made, or found impossible, in this context
  unsigned vertex_array_ = 0;
  pipeline::VertexBatch batch_;   // reused between draws
  std::vector<unsigned> corners_;  // reused between draws
  std::vector<float> processed_;   // reused between draws
  mutable Image back_buffer_;
  mutable bool back_buffer_stale_ = true;
  // Reading the back buffer draws what is held back, hence mutable.
  mutable pipeline::RepeatedFrames frames_;
};

}  // namespace gfx
