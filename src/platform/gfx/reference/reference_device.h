#pragma once
// The reference device: draws in software into a 32-bit back buffer with a depth buffer and hands the
// back buffer to its window on Present. One triangle goes DrawPrimitive -> vertex stage (transform,
// light) -> clip -> project -> cull -> set-up, and the set-up triangles wait, sorted into bands of rows,
// until the picture is presented or read; then every band draws its triangles and clears in the order
// they came (rasterise, shade, blend). Large draws are spread over a pool of threads: the vertex stage
// in runs of vertices (with each vertex's clip test and the draw's indices in the same loop, since every
// loop costs a wake-up of the threads), clipping and set-up in runs of triangles, and the frame's bands,
// one at a time on any thread, so no thread waits for the others between draw calls.
// A frame that draws exactly what the last presented one drew is not drawn again, and an unchanged
// start of a frame is put back from a copy of the picture (RepeatedFrames).
#include <memory>
#include <vector>

#include "platform/gfx/device_base.h"
#include "platform/gfx/pipeline/repeated_frames.h"
#include "platform/gfx/pipeline/uninitialised_allocator.h"
#include "platform/gfx/pipeline/vertex_stage.h"
#include "platform/gfx/reference/cache_line_allocator.h"
#include "platform/gfx/reference/rasterizer.h"
#include "platform/gfx/reference/triangle_setup.h"
#include "platform/os/thread_pool.h"

namespace gfx {

class ReferenceDevice final : public DeviceBase {
 public:
  // Nothing for a back buffer of no pixels or of more than 8192 x 8192.
  static std::unique_ptr<ReferenceDevice> Create(const PresentParameters& params);
  // A back buffer of this size and every other parameter at its default: for loading and off-screen work.
  static std::unique_ptr<ReferenceDevice> Create(unsigned width, unsigned height);

  bool Clear(unsigned flags, Color color, float z, std::uint32_t stencil) override;
  bool BeginScene() override;
  bool EndScene() override;
  bool Present() override;
  bool Reset(const PresentParameters& params) override;
  const Image& BackBuffer() const override;

  // The threads large draws are spread over: the process's shared pool by default (os::SharedPool), this
  // pool when one is given, or only the calling thread with UseThreads(false). The picture is the same
  // whichever is used.
  void UseThreads(bool on) { threaded_ = on; }
  void UsePool(os::ThreadPool* pool) { pool_ = pool; }
  unsigned ThreadCount() const;
  // The frames presented again without drawing; Frames().Enable(false) draws every frame.
  pipeline::RepeatedFrames& Frames() { return frames_; }
  const pipeline::RepeatedFrames& Frames() const { return frames_; }

  bool DrawPrimitive(PrimitiveType type, unsigned start_vertex, unsigned primitive_count) override;
  bool DrawIndexedPrimitive(PrimitiveType type, unsigned min_index, unsigned num_vertices, unsigned start_index,
                            unsigned primitive_count) override;

 private:
  explicit ReferenceDevice(const PresentParameters& params);
  // Triangles set up by one run, and for each band of rows the ones among them that reach it.
  // Runs are set up on different threads at once, and a run's vectors' ends change with every triangle:
  // each run on cache lines of its own, or the threads take turns at the line two runs share.
  struct alignas(reference::kCacheLine) TriangleRun {
    // Not zeroed as it grows: SetUpTriangle writes every field of a set-up it keeps.
    std::vector<reference::TriangleSetup, pipeline::UninitialisedAllocator<reference::TriangleSetup>> Setups;
    template <class T>
    using Lines = std::vector<T, reference::CacheLineAllocator<T>>;
    Lines<Lines<unsigned>> Bands;
    Lines<double> BandCosts;  // for each band, what drawing the run's triangles there costs, roughly
    double Pixels = 0;  // the covered boxes' area: what the run costs to draw, roughly
  };
  // A clear, a draw call or the putting back of the picture's copy waiting to be drawn: the draw's
  // states and its runs of triangles, or the rows to put back.
  struct HeldStep {
    bool IsClear = false;
    bool IsRestore = false;
    int RestoreBegin = 0, RestoreEnd = 0;  // the rows put back: begin .. end - 1
    unsigned Flags = 0;
    Color ClearColor = 0;
    float Z = 0;
    reference::PixelState Pixel;
    std::shared_ptr<Texture> Texture0;  // keeps the texture Pixel reads alive until it is drawn
    size_t FirstRun = 0, EndRun = 0;
  };

  // The pool for this draw, or nothing to stay on the calling thread.
  os::ThreadPool* Pool() const;
  reference::PixelState CurrentPixelState() const;
  void ClearNow(unsigned flags, Color color, float z);
  // Holds back putting the copy of the picture back, so each band puts back its own rows on the thread
  // that draws it; false when there is no copy of the buffers' sizes.
  bool RestoreHeld();
  // Draws a call whose stream vertices first .. first + count - 1 DrawnVertices has found.
  bool DrawNow(const pipeline::DrawCall& call, unsigned first, unsigned count);
  // Draws triangles whose corners are given as indices into the batch.
  void DrawTriangles(const pipeline::VertexBatch& batch, const std::vector<unsigned>& corners);
  // Draws the held clears and draw calls, band by band, and lets them go.
  void DrawHeld();
  // Clips, projects, culls and sets up the batch's triangles first .. end - 1 into the run.
  void SetUpRun(const pipeline::VertexBatch& batch, const std::vector<unsigned>& corners, size_t first, size_t end,
                const reference::PixelState& pixel, TriangleRun& run) const;

  PresentParameters params_;
  Image back_buffer_;
  std::vector<float> depth_;
  bool in_scene_ = false;
  pipeline::VertexBatch batch_;     // reused between draws
  std::vector<unsigned char> inside_;  // for each vertex of the batch: 1 when it needs no clipping
  std::vector<reference::RasterVertex> projected_;  // for each such vertex: its place on the screen
  std::vector<unsigned> corners_;   // reused between draws
  std::vector<TriangleRun> runs_;   // the held draws' runs, then free ones reused
  std::vector<HeldStep> held_;      // what the next DrawHeld draws, in the order it came
  size_t held_runs_ = 0;            // runs_[0 .. held_runs_) belong to held draws
  double held_pixels_ = 0;          // what the held steps cost to draw, roughly
  std::vector<double> band_costs_;  // reused by DrawHeld
  std::vector<size_t> band_order_;  // reused by DrawHeld
  bool threaded_ = true;
  os::ThreadPool* pool_ = nullptr;  // nothing: the shared pool
  pipeline::PictureCopy picture_copy_;  // the start of a frame that the next may put back
  // Reading the back buffer draws what is held back, hence mutable.
  mutable pipeline::RepeatedFrames frames_;
};

}  // namespace gfx
