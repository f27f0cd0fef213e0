#include "platform/gfx/reference/reference_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/reference/clipper.h"
#include "platform/gfx/pipeline/draw_call.h"
#include "platform/gfx/reference/rasterizer.h"

namespace gfx {

namespace {

constexpr unsigned kMaxSide = 8192;
// The height of the bands of rows the threads take one at a time.
constexpr int kBandRows = 16;
// The triangles one task clips and sets up: small enough that two threads end close together on a
// draw of a few thousand.
constexpr size_t kTrianglesPerRun = 256;
// Frames covering fewer pixels than this are drawn on the calling thread: waking others costs more.
constexpr double kMinPixelsForThreads = 4096;
// Held runs of triangles beyond this are drawn at once, so a frame of very many draws stays bounded in
// memory (a run holds up to kTrianglesPerRun set-ups of a few hundred bytes).
constexpr size_t kMaxHeldRuns = 1024;
// What starting a triangle on a band costs against shading one pixel, roughly: for ordering the bands.
constexpr double kTriangleCostPixels = 24;

reference::RasterVertex Project(const pipeline::ClipVertex& c, float half_width, float half_height) {
  const float rhw = 1.0f / c.w;
  return {(c.x * rhw + 1.0f) * half_width, (1.0f - c.y * rhw) * half_height, c.z * rhw, rhw,
          c.r, c.g, c.b, c.a, c.sr, c.sg, c.sb, c.u, c.v};
}

reference::RasterVertex OnScreen(const pipeline::ClipVertex& c) {
  return {c.x, c.y, c.z, 1.0f / c.w, c.r, c.g, c.b, c.a, c.sr, c.sg, c.sb, c.u, c.v};
}

// Sets n 32-bit words to value: every frame clears each pixel and depth, band by band. On x86-64 with
// the processor's string store, which fills whole cache lines without reading them first (a plain store
// loop reads each line of the buffers, last touched a frame ago, before writing it: about twice the
// time); elsewhere four words a store where SSE2 allows, since the compiler leaves a plain fill one word
// a store.
template <typename T>
void FillWords(T* out, size_t n, T value) {
  static_assert(sizeof(T) == 4);
  [[maybe_unused]] std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  void* at = out;
  asm volatile("rep stosl" : "+D"(at), "+c"(n) : "a"(bits) : "memory");
#else
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(bits));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
#endif
  for (; i < n; ++i) out[i] = value;
#endif
}

// Twice the signed area; positive when the corners run clockwise on the screen (y downwards).
double Winding(const reference::RasterVertex* const* v, int count) {
  const auto term = [](const reference::RasterVertex& a, const reference::RasterVertex& b) {
    return static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  };
  double sum = 0.0;
  if (count == 3) {  // almost every triangle: the same sum in the same order, without the loop's indexing
    sum += term(*v[0], *v[1]);
    sum += term(*v[1], *v[2]);
    sum += term(*v[2], *v[0]);
    return sum;
  }
  for (int i = 0; i < count; ++i) sum += term(*v[i], *v[i + 1 < count ? i + 1 : 0]);
  return sum;
}

}  // namespace

std::unique_ptr<ReferenceDevice> ReferenceDevice::Create(unsigned width, unsigned height) {
  PresentParameters params;
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  return Create(params);
}

std::unique_ptr<ReferenceDevice> ReferenceDevice::Create(const PresentParameters& params) {
  if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0 || params.BackBufferWidth > kMaxSide ||
      params.BackBufferHeight > kMaxSide)
    return nullptr;
  return std::unique_ptr<ReferenceDevice>(new ReferenceDevice(params));
}

ReferenceDevice::ReferenceDevice(const PresentParameters& params)
    : params_(params),
      back_buffer_(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight), 0xFF000000u),
      depth_(back_buffer_.Pixels.size(), 1.0f),
      frames_(state_, {[this](unsigned flags, Color color, float z) { ClearNow(flags, color, z); },
                       [this](const pipeline::DrawCall& call, unsigned first, unsigned count) {
                         return DrawNow(call, first, count);
                       },
                       [this] {
                         DrawHeld();
                         return picture_copy_.Save(back_buffer_, depth_);
                       },
                       [this] { return RestoreHeld(); }}) {}

bool ReferenceDevice::Clear(unsigned flags, Color color, float z, std::uint32_t stencil) {
  (void)stencil;  // no stencil buffer: the viewer never uses one
  frames_.Clear(flags, color, z);
  return true;
}

void ReferenceDevice::ClearNow(unsigned flags, Color color, float z) {
  if ((flags & (kClearTarget | kClearZBuffer)) == 0) return;
  picture_copy_.Written(0, back_buffer_.Height - 1);
  HeldStep& step = held_.emplace_back();
  step.IsClear = true;
  step.Flags = flags;
  step.ClearColor = color;
  step.Z = z;
  held_pixels_ += static_cast<double>(back_buffer_.Pixels.size());
}

bool ReferenceDevice::RestoreHeld() {
  int first = 0, end = 0;
  if (!picture_copy_.TakeWritten(back_buffer_, depth_, first, end)) return false;
  if (first >= end) return true;
  HeldStep& step = held_.emplace_back();
  step.IsRestore = true;
  step.RestoreBegin = first;
  step.RestoreEnd = end;
  held_pixels_ += static_cast<double>(end - first) * back_buffer_.Width;
  return true;
}

const Image& ReferenceDevice::BackBuffer() const {
  frames_.Flush();
  // The device is only ever made by Create, never const itself: drawing what is held back is allowed.
  const_cast<ReferenceDevice*>(this)->DrawHeld();
  return back_buffer_;
}

bool ReferenceDevice::BeginScene() {
  if (in_scene_) return false;
  in_scene_ = true;
  return true;
}

bool ReferenceDevice::EndScene() {
  if (!in_scene_) return false;
  in_scene_ = false;
  return true;
}

bool ReferenceDevice::Present() {
  if (in_scene_) return false;
  const bool again = frames_.Present();
  DrawHeld();
  if (params_.DeviceWindow == nullptr) return true;
  if (again) {
    params_.DeviceWindow->ShowFrameAgain(back_buffer_);
  } else {
    params_.DeviceWindow->ShowFrame(back_buffer_);
  }
  return true;
}

bool ReferenceDevice::Reset(const PresentParameters& params) {
  if (params.BackBufferWidth != params_.BackBufferWidth || params.BackBufferHeight != params_.BackBufferHeight)
    return false;
  params_ = params;
  in_scene_ = false;
  frames_.Forget();
  DrawHeld();
  return true;
}

bool ReferenceDevice::DrawPrimitive(PrimitiveType type, unsigned start_vertex, unsigned primitive_count) {
  return frames_.Draw({false, type, start_vertex, primitive_count});
}

bool ReferenceDevice::DrawIndexedPrimitive(PrimitiveType type, unsigned min_index, unsigned num_vertices,
                                           unsigned start_index, unsigned primitive_count) {
  (void)min_index;
  (void)num_vertices;  // the range is taken from the indices themselves
  return frames_.Draw({true, type, start_index, primitive_count});
}

bool ReferenceDevice::DrawNow(const pipeline::DrawCall& call, unsigned first, unsigned count) {
  // Whether each vertex needs clipping, and where it lands on the screen when it does not: once a vertex
  // rather than once for each triangle it is in, and in the vertex stage's loop over the threads.
  inside_.resize(count);
  if (projected_.size() < count) projected_.resize(count);  // never shrunk: refilled every draw
  const float half_width = static_cast<float>(back_buffer_.Width) / 2.0f;
  const float half_height = static_cast<float>(back_buffer_.Height) / 2.0f;
  const pipeline::AfterVertices classify = [&](unsigned begin, unsigned end) {
    if (batch_.Screen) return;  // on the screen already: never clipped
    for (unsigned v = begin; v < end; ++v) {
      inside_[v] = reference::Inside(batch_.Vertices[v]) ? 1 : 0;
      if (inside_[v] != 0) projected_[v] = Project(batch_.Vertices[v], half_width, half_height);
    }
  };
  const bool ok = call.Indexed ? pipeline::ProcessIndexedDraw(state_, call, first, count, batch_, corners_, Pool(),
                                                              classify)
                               : pipeline::ProcessDraw(state_, call.Type, call.First, call.PrimitiveCount, batch_,
                                                       corners_, Pool(), classify);
  if (ok) DrawTriangles(batch_, corners_);
  return ok;
}

reference::PixelState ReferenceDevice::CurrentPixelState() const {
  const DeviceState& s = state_;
  reference::PixelState pixel;
  pixel.DepthTest = s.Get(RenderState::ZEnable) != 0;
  pixel.DepthWrite = s.Get(RenderState::ZWriteEnable) != 0;
  pixel.Blend = s.Get(RenderState::AlphaBlendEnable) != 0;
  pixel.SrcBlend = s.Get(RenderState::SrcBlend);
  pixel.DestBlend = s.Get(RenderState::DestBlend);
  pixel.Texture = s.Texture0 ? &s.Texture0->Level0() : nullptr;
  pixel.ColorOp = s.Get(TextureStageState::ColorOp);
  pixel.ColorArg1 = s.Get(TextureStageState::ColorArg1);
  pixel.ColorArg2 = s.Get(TextureStageState::ColorArg2);
  pixel.AlphaOp = s.Get(TextureStageState::AlphaOp);
  pixel.AlphaArg1 = s.Get(TextureStageState::AlphaArg1);
  pixel.AlphaArg2 = s.Get(TextureStageState::AlphaArg2);
  pixel.Specular = s.Get(RenderState::SpecularEnable) != 0;
  return pixel;
}

os::ThreadPool* ReferenceDevice::Pool() const {
  if (!threaded_) return nullptr;
  os::ThreadPool* pool = pool_ != nullptr ? pool_ : &os::SharedPool();
  return pool->Threads() > 1 ? pool : nullptr;
}

unsigned ReferenceDevice::ThreadCount() const {
  const os::ThreadPool* pool = Pool();
  return pool != nullptr ? pool->Threads() : 1;
}

void ReferenceDevice::SetUpRun(const pipeline::VertexBatch& batch, const std::vector<unsigned>& corners, size_t first,
                               size_t end, const reference::PixelState& pixel, TriangleRun& run) const {
  const std::uint32_t cull = state_.Get(RenderState::CullMode);
  const float half_width = static_cast<float>(back_buffer_.Width) / 2.0f;
  const float half_height = static_cast<float>(back_buffer_.Height) / 2.0f;
  run.Setups.clear();
  run.Pixels = 0;
  for (auto& band : run.Bands) band.clear();
  std::fill(run.BandCosts.begin(), run.BandCosts.end(), 0.0);
  const reference::DrawShaders shaders = reference::PickDrawShaders(pixel);
  reference::ClipPolygon polygon;
  reference::RasterVertex screen[12];
  const reference::RasterVertex* corner[12] = {};  // the polygon's corners: in screen, or projected already
  for (size_t t = first; t < end; ++t) {
    const pipeline::ClipVertex* c[3] = {&batch.Vertices[corners[3 * t]], &batch.Vertices[corners[3 * t + 1]],
                                        &batch.Vertices[corners[3 * t + 2]]};
    int count = 3;
    if (batch.Screen) {
      for (int i = 0; i < 3; ++i) screen[i] = OnScreen(*c[i]), corner[i] = &screen[i];
    } else if (inside_[corners[3 * t]] & inside_[corners[3 * t + 1]] & inside_[corners[3 * t + 2]]) {
      for (int i = 0; i < 3; ++i) corner[i] = &projected_[corners[3 * t + static_cast<size_t>(i)]];
    } else {
      reference::ClipTriangle(*c[0], *c[1], *c[2], polygon);
      count = polygon.Count;
      if (count < 3) continue;
      for (int i = 0; i < count; ++i)
        screen[i] = Project(polygon.Vertices[static_cast<size_t>(i)], half_width, half_height), corner[i] = &screen[i];
    }
    const double winding = Winding(corner, count);
    if (!(winding != 0.0)) continue;
    if ((cull == kCullCounterClockwise && winding < 0.0) || (cull == kCullClockwise && winding > 0.0)) continue;
    for (int i = 1; i + 1 < count; ++i) {
      reference::TriangleSetup& setup = run.Setups.emplace_back();
      if (!reference::SetUpTriangle(back_buffer_.Width, back_buffer_.Height, shaders, *corner[0], *corner[i],
                                    *corner[i + 1], setup)) {
        run.Setups.pop_back();
        continue;
      }
      const auto index = static_cast<unsigned>(run.Setups.size() - 1);
      const double width = setup.max_x - setup.min_x + 1;
      for (int band = setup.min_y / kBandRows; band <= setup.max_y / kBandRows; ++band) {
        run.Bands[static_cast<size_t>(band)].push_back(index);
        const int rows =
            std::min(setup.max_y, band * kBandRows + kBandRows - 1) - std::max(setup.min_y, band * kBandRows) + 1;
        run.BandCosts[static_cast<size_t>(band)] += kTriangleCostPixels + width * rows;
      }
      run.Pixels += static_cast<double>(setup.max_x - setup.min_x + 1) * (setup.max_y - setup.min_y + 1);
    }
  }
}

void ReferenceDevice::DrawTriangles(const pipeline::VertexBatch& batch, const std::vector<unsigned>& corners) {
  reference::PixelState pixel = CurrentPixelState();
  if (batch.Screen) pixel.TexelBias = reference::kScreenTexelBias;
  const size_t triangles = corners.size() / 3;
  const size_t run_count = std::max<size_t>(1, (triangles + kTrianglesPerRun - 1) / kTrianglesPerRun);
  if (held_runs_ + run_count > kMaxHeldRuns) DrawHeld();
  os::ThreadPool* pool = Pool();
  const size_t bands = static_cast<size_t>((back_buffer_.Height + kBandRows - 1) / kBandRows);
  const size_t first_run = held_runs_;
  if (runs_.size() < first_run + run_count) runs_.resize(first_run + run_count);
  for (size_t r = first_run; r < first_run + run_count; ++r) {
    runs_[r].Bands.resize(bands);
    runs_[r].BandCosts.resize(bands);
  }

  auto set_up = [&](size_t r) {
    SetUpRun(batch, corners, r * kTrianglesPerRun, std::min(triangles, (r + 1) * kTrianglesPerRun), pixel,
             runs_[first_run + r]);
  };
  if (pool != nullptr && run_count > 1) {  // waking the threads for one run costs more than the run
    pool->Run(run_count, set_up);
  } else {
    for (size_t r = 0; r < run_count; ++r) set_up(r);
  }
  held_runs_ += run_count;
  for (size_t r = first_run; r < held_runs_; ++r) {
    held_pixels_ += runs_[r].Pixels;
    // The rows the triangles reach are no longer those of the picture's copy.
    for (size_t band = 0; band < bands; ++band)
      if (!runs_[r].Bands[band].empty())
        picture_copy_.Written(static_cast<int>(band) * kBandRows, static_cast<int>(band) * kBandRows + kBandRows - 1);
  }

  HeldStep& step = held_.emplace_back();
  step.Pixel = pixel;
  step.Texture0 = state_.Texture0;
  step.FirstRun = first_run;
  step.EndRun = held_runs_;
}

void ReferenceDevice::DrawHeld() {
  if (held_.empty()) return;
  // Each band draws the clears and triangles that reach it in the order they came: draw by draw, run by
  // run, each run in its order. A pixel sees the same operations in the same order on any thread.
  const reference::RenderTarget target{&back_buffer_, &depth_};
  const size_t width = static_cast<size_t>(back_buffer_.Width);
  auto draw_band = [&](size_t band) {
    const int first_row = static_cast<int>(band) * kBandRows;
    const int last_row = std::min(back_buffer_.Height, first_row + kBandRows);
    const size_t begin = static_cast<size_t>(first_row) * width, end = static_cast<size_t>(last_row) * width;
    for (const HeldStep& step : held_) {
      if (step.IsRestore) {
        picture_copy_.RestoreRows(back_buffer_, depth_, std::max(first_row, step.RestoreBegin),
                                  std::min(last_row, step.RestoreEnd));
        continue;
      }
      if (step.IsClear) {
        if (step.Flags & kClearTarget) FillWords(back_buffer_.Pixels.data() + begin, end - begin, step.ClearColor);
        if (step.Flags & kClearZBuffer) FillWords(depth_.data() + begin, end - begin, step.Z);
        continue;
      }
      for (size_t r = step.FirstRun; r < step.EndRun; ++r) {
        const TriangleRun& run = runs_[r];
        for (const unsigned index : run.Bands[band])
          reference::RasterizeRows(target, step.Pixel, run.Setups[index], first_row, last_row);
      }
    }
  };
  const size_t bands = static_cast<size_t>((back_buffer_.Height + kBandRows - 1) / kBandRows);
  os::ThreadPool* pool = Pool();
  if (pool != nullptr && held_pixels_ >= kMinPixelsForThreads) {
    // The costliest bands first, so that the last ones handed out are short and the threads finish
    // together. Bands share no pixels: the order they are drawn in changes none.
    band_costs_.assign(bands, 0.0);
    for (const HeldStep& step : held_)
      for (size_t r = step.FirstRun; r < step.EndRun; ++r)
        for (size_t band = 0; band < bands; ++band) band_costs_[band] += runs_[r].BandCosts[band];
    band_order_.resize(bands);
    std::iota(band_order_.begin(), band_order_.end(), size_t{0});
    std::stable_sort(band_order_.begin(), band_order_.end(),
                     [&](size_t a, size_t b) { return band_costs_[a] > band_costs_[b]; });
    pool->Run(bands, [&](size_t i) { draw_band(band_order_[i]); });
  } else {
    for (size_t band = 0; band < bands; ++band) draw_band(band);
  }
  held_.clear();
  held_runs_ = 0;
  held_pixels_ = 0;
}

}  // namespace gfx
