// The whole viewer on the largest scene it is meant for: a 21,840-triangle creature with its key
// shapes, textured background, morphing, on the reference device at 640 x 480, through the same entry
// points as the desktop program: the frame drawn whole, the drawing alone (Modify off, every frame
// drawn), the frame as the viewer draws it (the unchanged background put back from a copy) and a still
// frame (Modify off, the unchanged picture presented again). The scene is the first demo scene
// with a finer body. Run it with
// KORVEL_THREADS=1 and =2 to compare thread counts.
// Usage: largest_scene_bench [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Unit1.h"
#include "bench/bench_support.h"
#include "bench/scene_session.h"
#include "authoring/output_files.h"
#include "authoring/sys_folder.h"
#include "demo/backdrop.h"
#include "demo/scene_writer.h"
#include "platform/os/path.h"
#include "platform/os/thread_pool.h"
#include "session/headless.h"

namespace {

// The body has 2 x (rows - 1) x columns = 2 x 78 x 140 = 21,840 triangles.
constexpr int kRows = 79, kCols = 140;

bool WriteLargestScene(const std::string& dir, std::string* error) {
  if (!authoring::CreateOutputRoot(dir, error) || !authoring::WriteSysFolder(dir, error)) return false;
  demo::SceneSetup scene;
  scene.Id = 10;
  scene.Creature = demo::MomoDesign();
  scene.Creature.Rows = kRows;
  scene.Creature.Cols = kCols;
  scene.MakeBackdrop = demo::MeadowBackdrop;
  return demo::WriteScene(dir, scene, error);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  return bench::InSceneFolder("korvel-largest-scene-bench", WriteLargestScene, [&](session::HeadlessSession& session) {
    ViewerState& s = session.GetViewer().State;
    session.Idle(30);  // past the first frame-rate figure, so the morph moves
    const bench::FrameTimes t = bench::MeasureFrames(session, frames);
    std::printf("largest scene, reference device at 640 x 480, %d frames\n", frames);
    std::printf("threads  faces  frame ms  frames/s  morph+normals ms  drawing ms  start kept ms  still ms\n");
    std::printf("%7u  %5u  %8.3f  %8.1f  %16.3f  %10.3f  %13.3f  %8.3f\n", os::DefaultThreadCount(),
                s.ModelMesh->NumFaces, t.Full * 1e3, 1.0 / t.Full, (t.Full - t.Drawing) * 1e3, t.Drawing * 1e3,
                t.Kept * 1e3, t.Still * 1e3);
  });
}
