// The reference device against the OpenGL device on the same 640 x 480 frame (bench/heavy_frame.h),
// in one run: frames per second of each and their ratio. Run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's
// llvmpipe, the software OpenGL a machine without a GPU would otherwise get. A frame ends with its
// picture in memory: the reference device's back buffer, the OpenGL device's read back (as the
// headless tool and a window without direct presentation get it). Frames are presented as the viewer
// presents them, the model's vertices rewritten every frame (one of them moves a hair back and forth),
// so that each frame's start (the clear and the background) repeats the last one's. Each device draws
// them in two ways, the same for both:
//   drawn whole         every frame drawn from its clear (the device's repeated-frame check off)
//   start put back      the start put back from the device's copy of its picture instead of drawn
// Usage: opengl_frame_bench [frames]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "bench/heavy_frame.h"
#include "platform/gfx/opengl/opengl_device.h"
#include "platform/gfx/reference/reference_device.h"

namespace {

struct FrameTimes {
  double Whole, StartPutBack;
};

FrameTimes MeasureFrames(gfx::Device& d, gfx::pipeline::RepeatedFrames& repeated, int frames) {
  const bench::Scene s = bench::MakeHeavyScene(d);
  int frame = 0;
  const auto draw = [&] {
    const float x = frame++ % 2 == 0 ? 0.0f : 1e-3f;  // the x of the model's first vertex, a pole
    std::memcpy(s.model.vertices->Lock(0, sizeof x), &x, sizeof x);
    s.model.vertices->Unlock();
    bench::DrawFrame(d, s, 1.0f);
    d.Present();
    (void)d.BackBuffer().Pixels.front();
  };
  FrameTimes t{};
  repeated.Enable(false);
  t.Whole = bench::SecondsPerCall(frames, draw);
  repeated.Enable(true);
  t.StartPutBack = bench::SecondsPerCall(frames, draw);
  return t;
}

void Print(const char* name, const FrameTimes& t, const FrameTimes* reference) {
  std::printf("  %s:\n", name);
  const double times[] = {t.Whole, t.StartPutBack};
  const double reference_times[] = {reference ? reference->Whole : 0, reference ? reference->StartPutBack : 0};
  const char* ways[] = {"drawn whole", "start put back"};
  for (int i = 0; i < 2; ++i) {
    std::printf("    %-15s %8.3f ms  %7.1f frames/s", ways[i], times[i] * 1e3, 1.0 / times[i]);
    if (reference) std::printf(";  reference / OpenGL frame rate: %.2f", times[i] / reference_times[i]);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  gfx::PresentParameters p;
  p.BackBufferWidth = 640;
  p.BackBufferHeight = 480;
  auto reference = gfx::ReferenceDevice::Create(p);
  const FrameTimes reference_times = MeasureFrames(*reference, reference->Frames(), frames);
  std::printf("640 x 480, %d frames each\n", frames);
  const std::string reference_name = "reference device (" + std::to_string(reference->ThreadCount()) + " threads)";
  Print(reference_name.c_str(), reference_times, nullptr);
  for (const gfx::VertexProcessing v : {gfx::VertexProcessing::Gpu, gfx::VertexProcessing::Cpu}) {
    const char* name = v == gfx::VertexProcessing::Gpu ? "OpenGL, vertices on the GPU" : "OpenGL, vertices on the CPU";
    auto opengl = gfx::OpenGLDevice::Create(p, v);
    if (!opengl) {
      std::printf("  %s: no OpenGL 3.3 core context here\n", name);
      continue;
    }
    Print(name, MeasureFrames(*opengl, opengl->Frames(), frames), &reference_times);
  }
  return 0;
}
