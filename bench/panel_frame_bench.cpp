// The desktop viewer's cost per frame above the device: the presented picture copied into the
// rendering panel, and that plus painting it into the window, on Qt's offscreen platform (no X
// server, so only the viewer's own work is counted). At 60 frames a second a frame has 16.7 ms.
// Usage: panel_frame_bench [frames]
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_support.h"
#include "frontends/qt/render_panel.h"
#include "platform/gfx/image.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication app(qt_argc, argv);

  QWidget window;
  window.resize(640, 499);
  auto* panel = new qtfe::RenderPanel(&window);
  panel->setGeometry(0, 0, 640, 480);
  window.show();
  for (int i = 0; i < 10 && !window.windowHandle()->isExposed(); ++i) QApplication::processEvents();
  if (!window.windowHandle()->isExposed()) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }

  // Two pictures in turn, so that every frame brings a new one as the breathing demo does.
  gfx::Image pictures[2] = {gfx::Image(640, 480, 0x80505064u), gfx::Image(640, 480, 0xFF206040u)};
  int frame = 0;
  const double copy = bench::SecondsPerCall(frames, [&] { panel->ShowFrame(pictures[++frame % 2]); });
  const double shown = bench::SecondsPerCall(frames, [&] {
    panel->ShowFrame(pictures[++frame % 2]);
    panel->repaint();
  });
  const double budget = 1.0 / 60.0;
  std::printf("panel frame, 640 x 480, %d frames\n", frames);
  std::printf("  copy into the panel      %7.3f ms  %5.2f %% of a 60 Hz frame\n", copy * 1e3, 100 * copy / budget);
  std::printf("  copy and paint           %7.3f ms  %5.2f %% of a 60 Hz frame\n", shown * 1e3, 100 * shown / budget);
  return 0;
}
