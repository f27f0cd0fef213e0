#include "platform/gfx/opengl/opengl_device.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/gfx/opengl/drawn_area.h"
#include "platform/gfx/opengl/gl.h"
#if KORVEL_GLES
#include "platform/gfx/opengl/webgl_context.h"
#else
#include "platform/gfx/opengl/egl_context.h"
#endif
#include "platform/gfx/opengl/program.h"
#include "platform/gfx/opengl/program_set.h"
#include "platform/gfx/opengl/render_target.h"
#include "platform/gfx/opengl/resource_cache.h"
#include "platform/gfx/opengl/saved_picture.h"
#include "platform/gfx/opengl/shaders.h"
#include "platform/gfx/pipeline/draw_call.h"
#include "platform/gfx/vsync.h"
#include "platform/gfx/vertex_format.h"

namespace gfx {

namespace {

using opengl::VertexInput;

constexpr unsigned kMaxSide = 8192;
// The largest vertex stride every OpenGL implementation takes; wider strides go through the CPU.
// WebGL takes at most 255 and only strides that are whole floats.
#if KORVEL_GLES
constexpr unsigned kMaxGpuStride = 252;
bool GpuStride(unsigned stride) { return stride <= kMaxGpuStride && stride % 4 == 0; }
#else
constexpr unsigned kMaxGpuStride = 2048;
bool GpuStride(unsigned stride) { return stride <= kMaxGpuStride; }
#endif

enum Attribute : GLuint { kPosition, kNormal, kDiffuse, kSpecular, kTex, kAttributeCount };

// A vertex after the CPU's vertex stage: position, diffuse, specular, texture coordinates. The
// colours lie in the order the shader reads colour attributes (B, G, R under WebGL).
struct ProcessedVertex {
  float x, y, z, w, r, g, b, a, sr, sg, sb, unused, u, v;
};
constexpr std::size_t kProcessedFloats = sizeof(ProcessedVertex) / sizeof(float);

GLenum GlMode(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

GLenum GlBlend(std::uint32_t factor) {
  switch (factor) {
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return GL_DST_ALPHA;
    case kBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return GL_DST_COLOR;
    case kBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ZERO;
  }
}

// Whether the errors recorded since the last look include the loss of the context (a driver reset).
bool ContextLost() { return opengl::TakeErrors().Lost; }

// The constant value an attribute has where the vertex format lacks it.
void SetMissing(GLuint attribute) {
  glDisableVertexAttribArray(attribute);
  switch (attribute) {
    case kPosition: glVertexAttrib4f(attribute, 0, 0, 0, 1); break;
    case kDiffuse: glVertexAttrib4f(attribute, 1, 1, 1, 1); break;
    default: glVertexAttrib4f(attribute, 0, 0, 0, 0); break;
  }
}

void SetArray(GLuint attribute, GLint size, GLenum type, bool normalised, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(attribute);
  glVertexAttribPointer(attribute, size, type, normalised ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

// base: where in the buffer the first vertex starts.
void SetFloats(GLuint attribute, int offset, GLint size, std::size_t stride, std::size_t base = 0) {
  if (offset < 0) {
    SetMissing(attribute);
  } else {
    SetArray(attribute, size, GL_FLOAT, false, stride, base + static_cast<std::size_t>(offset));
  }
}

// A colour of the vertex format is a 32-bit 0xAARRGGBB value: the bytes B, G, R, A in memory. WebGL
// has no BGRA attributes: there the shader swaps the channels.
void SetColour(GLuint attribute, int offset, std::size_t stride, std::size_t base) {
  if (offset < 0) {
    SetMissing(attribute);
  } else {
#if KORVEL_GLES
    const GLint size = 4;
#else
    const GLint size = GL_BGRA;
#endif
    SetArray(attribute, size, GL_UNSIGNED_BYTE, true, stride, base + static_cast<std::size_t>(offset));
  }
}

}  // namespace

namespace {

// Whether the renderer's name holds any of the lower-case names, whatever its case.
bool NamesAny(std::string_view renderer, std::initializer_list<std::string_view> names) {
  std::string lower(renderer);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string_view name : names)
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
  return NamesAny(renderer, {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic",
                             "lavapipe"});
}

bool PrefersCpuVertices(std::string_view renderer) { return NamesAny(renderer, {"swiftshader"}); }

std::unique_ptr<OpenGLDevice> OpenGLDevice::Create(const PresentParameters& params, VertexProcessing vertices,
                                                   const opengl::ShaderSources* sources) {
  if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0 || params.BackBufferWidth > kMaxSide ||
      params.BackBufferHeight > kMaxSide)
    return nullptr;
  std::unique_ptr<OpenGLDevice> device(new OpenGLDevice(params, vertices));
  if (!device->MakeContext(sources)) return nullptr;
  return device;
}

OpenGLDevice::OpenGLDevice(const PresentParameters& params, VertexProcessing vertices)
    : params_(params),
      vertices_(vertices),
      frames_(state_, {[this](unsigned flags, Color color, float z) { ClearNow(flags, color, z); },
                       [this](const pipeline::DrawCall& call, unsigned, unsigned) { return DrawNow(call); },
                       [this] { return SaveStart(); }, [this] { return RestoreStart(); }}) {}

OpenGLDevice::~OpenGLDevice() { ReleaseObjects(); }

void OpenGLDevice::ReleaseObjects() {
  // With the context current its objects are deleted; with none current (the context is lost) the
  // calls reach no context and do nothing, and no other device's objects are touched.
  if (!context_ || !context_->MakeCurrent()) opengl::Context::ReleaseCurrent();
  cache_.reset();
  saved_start_.reset();
  saved_start_tried_ = false;
  target_.reset();
  programs_.reset();
  if (vertex_array_ != 0) glDeleteVertexArrays(1, &vertex_array_);
  vertex_array_ = 0;
}

bool OpenGLDevice::MakeContext(const opengl::ShaderSources* sources) {
  ReleaseObjects();
  context_.reset();
  context_ = opengl::Context::Create(params_.DeviceWindow != nullptr && params_.DeviceWindow->HasNativeWindow());
  if (!context_) return false;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  renderer_ = renderer != nullptr ? renderer : "";
  // In the page a canvas of the back buffer's size is drawn into directly: no copy at each present.
  const int width = static_cast<int>(params_.BackBufferWidth), height = static_cast<int>(params_.BackBufferHeight);
  const bool onto_window = opengl::kGles && context_->WindowSize() == std::pair{width, height};
  target_ = opengl::RenderTarget::Create(width, height, onto_window);
  if (!target_) return false;
  // The plainest program is built now, so that shaders that do not compile fail the device's making.
  programs_ = std::make_unique<opengl::ProgramSet>(vertices_ == VertexProcessing::Gpu, target_->RowsUp(), sources);
  if (programs_->For(opengl::PixelStage{}) == nullptr) return false;
  cache_ = std::make_unique<opengl::ResourceCache>();
  glGenVertexArrays(1, &vertex_array_);
  glBindVertexArray(vertex_array_);
  glDepthFunc(GL_LEQUAL);
  // A picture turned over to rows bottom to top turns the triangles' winding too.
  glFrontFace(target_->RowsUp() ? GL_CW : GL_CCW);
  target_->Clear(true, 0xFF000000u, true, 1.0f);
  back_buffer_stale_ = true;
  lost_ = ContextLost();
  return !lost_;
}

bool OpenGLDevice::Ready() {
  if (lost_ || !context_) return false;
  if (!context_->MakeCurrent()) {
    lost_ = true;
    return false;
  }
  return true;
}

bool OpenGLDevice::PresentsToWindow() const { return context_ && context_->HasWindow(); }

void OpenGLDevice::LoseContext() {
  frames_.Forget();
  ReleaseObjects();
  context_.reset();
  lost_ = true;
}

bool OpenGLDevice::Clear(unsigned flags, Color color, float z, std::uint32_t stencil) {
  (void)stencil;  // no stencil buffer: the viewer never uses one
  if (!Ready()) return false;
  frames_.Clear(flags, color, z);
  return true;
}

void OpenGLDevice::ClearNow(unsigned flags, Color color, float z) {
  if (!target_) return;  // held back before the context was lost
  target_->Clear((flags & kClearTarget) != 0, color, (flags & kClearZBuffer) != 0, z);
  if (saved_start_) saved_start_->WrittenAll();
  back_buffer_stale_ = true;
}

bool OpenGLDevice::BeginScene() {
  if (in_scene_) return false;
  in_scene_ = true;
  return true;
}

bool OpenGLDevice::EndScene() {
  if (!in_scene_) return false;
  in_scene_ = false;
  return true;
}

bool OpenGLDevice::Present() {
  if (in_scene_ || !Ready()) return false;
  const bool again = frames_.Present();
  // The desktop window exists only once the front end has made it: attached at the first present
  // after that. Where EGL cannot draw into it, it gets the pictures instead.
  if (context_->OnX11() && !context_->HasWindow() && !window_refused_) {
    const std::uintptr_t window = params_.DeviceWindow != nullptr ? params_.DeviceWindow->NativeWindow() : 0;
    if (window != 0 && !context_->AttachWindow(window, VsyncWanted() ? 1 : 0))
      window_refused_ = true;
  }
  if (context_->HasWindow()) {
    // The window may be larger than the back buffer (a scaled desktop): the picture fills it.
    const auto [window_width, window_height] = context_->WindowSize();
    target_->ShowInWindow(window_width, window_height);
    glBindVertexArray(vertex_array_);  // the copy into the window may draw with a vertex array of its own
    if (!context_->SwapBuffers()) lost_ = context_->Lost();
  } else if (params_.DeviceWindow != nullptr) {
    if (again) {
      params_.DeviceWindow->ShowFrameAgain(BackBuffer());
    } else {
      params_.DeviceWindow->ShowFrame(BackBuffer());
    }
  }
  cache_->Sweep();
#if KORVEL_GLES
  // The browser tells of a lost context without the round trip to its GPU process that glGetError
  // makes, which would wait there for everything the frame sent.
  if (context_->Lost()) lost_ = true;
#else
  if (ContextLost()) lost_ = true;
#endif
  return !lost_;
}

bool OpenGLDevice::Reset(const PresentParameters& params) {
  if (params.BackBufferWidth != params_.BackBufferWidth || params.BackBufferHeight != params_.BackBufferHeight)
    return false;
  params_ = params;
  in_scene_ = false;
  frames_.Forget();
  // Resources keep their contents in memory, so a new context gets them again on first use.
  if (lost_ && !MakeContext(nullptr)) return false;
  return true;
}

const Image& OpenGLDevice::BackBuffer() const {
  if (context_ && target_ && !lost_ && context_->MakeCurrent()) frames_.Flush();
  if (back_buffer_stale_ && context_ && target_ && !lost_ && context_->MakeCurrent()) {
    target_->ReadInto(back_buffer_);
    back_buffer_stale_ = false;
  }
  if (back_buffer_.Empty())
    back_buffer_ = Image(static_cast<int>(params_.BackBufferWidth), static_cast<int>(params_.BackBufferHeight));
  return back_buffer_;
}

bool OpenGLDevice::SaveStart() {
  if (!target_ || !Ready()) return false;
  if (!saved_start_tried_) {
    // Made with a copy of the target as it stands.
    saved_start_tried_ = true;
    bool lost = false;
    saved_start_ = opengl::SavedPicture::Create(target_->Framebuffer(), target_->Width(), target_->Height(), lost);
    lost_ = lost_ || lost;
    return saved_start_ && !lost_;
  }
  if (!saved_start_ || lost_) return false;
  saved_start_->Save();
  return true;
}

bool OpenGLDevice::RestoreStart() {
  if (!saved_start_ || !target_ || !Ready()) return false;
  saved_start_->Restore();
  glBindVertexArray(vertex_array_);  // the copy draws with a vertex array of its own
  back_buffer_stale_ = true;
  return true;
}

bool OpenGLDevice::PrepareDraw(VertexInput input) {
  const DeviceState& s = state_;
  const bool textured = s.Texture0 && !s.Texture0->Level0().Empty();
  opengl::Program* program = programs_->For(opengl::PixelStageOf(s, input, textured));
  if (program == nullptr) return false;
  if (s.Get(RenderState::ZEnable) != 0) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(s.Get(RenderState::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Screen vertices are not clipped against the depth range (WebGL: the shader clamps them).
#if !KORVEL_GLES
  if (input == VertexInput::Screen) {
    glEnable(GL_DEPTH_CLAMP);
  } else {
    glDisable(GL_DEPTH_CLAMP);
  }
#endif
  // The picture is drawn with rows top to bottom, so OpenGL's counter-clockwise is clockwise on the
  // screen with y downwards.
  switch (s.Get(RenderState::CullMode)) {
    case kCullCounterClockwise:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    case kCullClockwise:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    default: glDisable(GL_CULL_FACE); break;
  }
  if (s.Get(RenderState::AlphaBlendEnable) != 0) {
    glEnable(GL_BLEND);
    glBlendFunc(GlBlend(s.Get(RenderState::SrcBlend)), GlBlend(s.Get(RenderState::DestBlend)));
  } else {
    glDisable(GL_BLEND);
  }
  // Draws leave the alpha channel alone; only Clear writes it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  if (textured) {
    cache_->TextureFor(s.Texture0);
  } else {
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  program->Apply(s, input, static_cast<int>(params_.BackBufferWidth), static_cast<int>(params_.BackBufferHeight));
  back_buffer_stale_ = true;
  return true;
}

bool OpenGLDevice::DrawPrimitive(PrimitiveType type, unsigned start_vertex, unsigned primitive_count) {
  if (!Ready()) return false;
  return frames_.Draw({false, type, start_vertex, primitive_count});
}

bool OpenGLDevice::DrawIndexedPrimitive(PrimitiveType type, unsigned min_index, unsigned num_vertices,
                                        unsigned start_index, unsigned primitive_count) {
  (void)min_index;
  (void)num_vertices;  // the range is taken from the indices themselves, as the reference device does
  if (!Ready()) return false;
  return frames_.Draw({true, type, start_index, primitive_count});
}

bool OpenGLDevice::DrawNow(const pipeline::DrawCall& call) {
  if (vertices_ == VertexProcessing::Gpu) return DrawOnGpu(call.Indexed, call.Type, call.First, call.PrimitiveCount);
  return DrawProcessed(call.Indexed, call.Type, call.First, call.PrimitiveCount);
}

bool OpenGLDevice::DrawOnGpu(bool indexed, PrimitiveType type, unsigned first, unsigned primitive_count) {
  const DeviceState& s = state_;
  const unsigned vertex_count = pipeline::VerticesOf(type, primitive_count);
  unsigned read_first = 0, read_count = 0;
  if (!pipeline::DrawnVertices(s, {indexed, type, first, primitive_count}, read_first, read_count)) return false;
  const VertexLayout layout = LayoutOf(s.Fvf);
  if (!GpuStride(s.Stride)) return DrawProcessed(indexed, type, first, primitive_count);
#if KORVEL_GLES
  // WebGL draws no indices with a base vertex: the arrays start at the base vertex instead.
  const std::size_t base = indexed ? std::size_t{s.BaseVertex} * s.Stride : 0;
#else
  const std::size_t base = 0;
#endif

  if (!PrepareDraw(layout.Transformed ? VertexInput::Screen : VertexInput::Model)) return false;
  // Where the GPU places the vertices is not known here.
  if (saved_start_) saved_start_->WrittenAll();
  cache_->BufferFor(s.Stream, GL_ARRAY_BUFFER);
  SetFloats(kPosition, layout.Position, layout.Transformed ? 4 : 3, s.Stride, base);
  SetFloats(kNormal, layout.Normal, 3, s.Stride, base);
  SetColour(kDiffuse, layout.Diffuse, s.Stride, base);
  SetColour(kSpecular, layout.Specular, s.Stride, base);
  SetFloats(kTex, layout.Tex, 2, s.Stride, base);
  const auto count = static_cast<GLsizei>(vertex_count);
  if (indexed) {
    cache_->BufferFor(s.Indices, GL_ELEMENT_ARRAY_BUFFER);
    const auto* indices = reinterpret_cast<const void*>(static_cast<std::size_t>(first) * 2);
#if KORVEL_GLES
    glDrawElements(GlMode(type), count, GL_UNSIGNED_SHORT, indices);
#else
    glDrawElementsBaseVertex(GlMode(type), count, GL_UNSIGNED_SHORT, indices, static_cast<GLint>(s.BaseVertex));
#endif
  } else {
    glDrawArrays(GlMode(type), static_cast<GLint>(first), count);
  }
  return true;
}

bool OpenGLDevice::DrawProcessed(bool indexed, PrimitiveType type, unsigned first, unsigned primitive_count) {
  const bool ok = indexed ? pipeline::ProcessIndexedDraw(state_, type, first, primitive_count, batch_, corners_)
                          : pipeline::ProcessDraw(state_, type, first, primitive_count, batch_, corners_);
  if (!ok) return false;
  // Each vertex once, and the triangles' corners as indices into them: a third or less of the bytes of
  // every corner's vertex, and the GPU shades a vertex shared by several triangles once.
  processed_.resize(batch_.Vertices.size() * kProcessedFloats);
  float* out = processed_.data();
  for (const pipeline::ClipVertex& c : batch_.Vertices) {
    // Screen vertices carry 1 / w as the shader expects rhw.
    const float w = batch_.Screen ? 1.0f / c.w : c.w;
#if KORVEL_GLES
    const ProcessedVertex v{c.x, c.y, c.z, w, c.b, c.g, c.r, c.a, c.sb, c.sg, c.sr, 0.0f, c.u, c.v};
#else
    const ProcessedVertex v{c.x, c.y, c.z, w, c.r, c.g, c.b, c.a, c.sr, c.sg, c.sb, 0.0f, c.u, c.v};
#endif
    std::memcpy(out, &v, sizeof v);
    out += kProcessedFloats;
  }
  if (!PrepareDraw(batch_.Screen ? VertexInput::Screen : VertexInput::Clip)) return false;
  if (saved_start_)
    saved_start_->Written(opengl::DrawnArea(batch_, target_->Width(), target_->Height(), target_->RowsUp()));
  cache_->Scratch(GL_ARRAY_BUFFER, processed_.data(), processed_.size() * sizeof(float));
  constexpr std::size_t stride = sizeof(ProcessedVertex);
  SetFloats(kPosition, static_cast<int>(offsetof(ProcessedVertex, x)), 4, stride);
  SetMissing(kNormal);
  SetFloats(kDiffuse, static_cast<int>(offsetof(ProcessedVertex, r)), 4, stride);
  SetFloats(kSpecular, static_cast<int>(offsetof(ProcessedVertex, sr)), 4, stride);
  SetFloats(kTex, static_cast<int>(offsetof(ProcessedVertex, u)), 2, stride);
  static_assert(sizeof(unsigned) == 4, "the corners are handed over as 32-bit indices");
  cache_->Scratch(GL_ELEMENT_ARRAY_BUFFER, corners_.data(), corners_.size() * sizeof(unsigned));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(corners_.size()), GL_UNSIGNED_INT, nullptr);
  return true;
}

}  // namespace gfx
