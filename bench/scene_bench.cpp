// The whole viewer on the demo scenes, on the reference device, through the same entry points as the
// desktop program: the time of one frame (composition, morph, normals, drawing) split by switching the
// morph and the normals off (every frame drawn whole), the time of a breathing frame as the viewer draws
// it (the device puts the unchanged background back from a copy), the time of a still frame (Modify off,
// the device presenting the unchanged picture again), and the time of a scene switch (50 key shapes,
// two meshes, textures).
// Usage: scene_bench [frames]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Unit1.h"
#include "bench/bench_support.h"
#include "bench/scene_session.h"
#include "demo/demo_content.h"
#include "platform/os/path.h"
#include "session/headless.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  return bench::InSceneFolder("korvel-scene-bench", demo::WriteDemoContent, [&](session::HeadlessSession& session) {
    ViewerState& s = session.GetViewer().State;
    std::printf("demo scenes, reference device at 640 x 480, %d frames each\n", frames);
    std::printf("scene  faces  switch ms  frame ms  frames/s  morph+normals ms  drawing ms  start kept ms  still ms\n");
    struct Scene {
      ui::KeyCode key;
      int id;
    };
    const Scene scenes[] = {{ui::key::F(1), 10}, {ui::key::F(2), 20}, {ui::key::F(3), 30}, {ui::key::Numpad(1), 11}};
    for (const Scene& scene : scenes) {
      if (scene.id == 11) session.KeyUp(ui::key::F(1), 0);
      const double load = bench::SecondsPerCall(5, [&] { session.KeyUp(scene.key, 0); });
      session.Idle(30);  // past the first frame-rate figure, so the morph moves
      const bench::FrameTimes t = bench::MeasureFrames(session, frames);
      std::printf("%5d  %5u  %9.2f  %8.3f  %8.1f  %16.3f  %10.3f  %13.3f  %8.3f\n", scene.id, s.ModelMesh->NumFaces,
                  load * 1e3, t.Full * 1e3, 1.0 / t.Full, (t.Full - t.Drawing) * 1e3, t.Drawing * 1e3, t.Kept * 1e3,
                  t.Still * 1e3);
    }
  });
}
