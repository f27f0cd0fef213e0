#pragma once
// A headless viewer session in a scene folder written for one benchmark run, removed afterwards.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Unit1.h"
#include "bench/bench_support.h"
#include "platform/gfx/reference/reference_device.h"
#include "platform/os/path.h"
#include "session/headless.h"

namespace bench {

// Writes the folder "name" under the temporary folder with write(dir, &error), starts a viewer session
// there and hands it to run; 1 when the folder cannot be written, else 0.
template <class Write, class Run>
int InSceneFolder(const char* name, Write&& write, Run&& run) {
  const std::string dir = (std::filesystem::temp_directory_path() / name).string();
  std::string error;
  if (!write(dir, &error)) {
    std::fprintf(stderr, "cannot write the scenes: %s\n", error.c_str());
    return 1;
  }
  const std::string start = os::GetCurrentDir();
  os::SetCurrentDir(dir);
  {
    session::HeadlessSession session;
    session.Start();
    run(session);
  }
  os::SetCurrentDir(start);
  std::filesystem::remove_all(dir);
  return 0;
}

// Whether the session's reference device presents an unchanged picture again without drawing it (its
// default); off, every frame is drawn, which is what a frame-time figure measures.
inline void PresentRepeatedFrames(session::HeadlessSession& session, bool on) {
  if (auto* device = dynamic_cast<gfx::ReferenceDevice*>(session.GetViewer().State.Device.get()))
    device->Frames().Enable(on);
}

// What one frame of the session's scene costs, in seconds, each over `frames` frames: as the viewer
// draws a breathing frame (the unchanged start put back), drawn whole (morph, normals, drawing), the
// drawing alone (Modify off, every frame drawn) and a still frame (Modify off, the unchanged picture
// presented again). Leaves the scene breathing, with repeated frames presented again.
struct FrameTimes {
  double Kept, Full, Drawing, Still;
};
inline FrameTimes MeasureFrames(session::HeadlessSession& session, int frames) {
  ViewerState& s = session.GetViewer().State;
  const auto frame = [&] { session.Idle(1); };
  FrameTimes t{};
  s.Modify = s.ComputeNormals = true;
  s.ModelMesh->RecomputeNormals = true;
  t.Kept = SecondsPerCall(frames, frame);
  PresentRepeatedFrames(session, false);
  t.Full = SecondsPerCall(frames, frame);
  s.Modify = false;
  s.ModelMesh->RecomputeNormals = false;
  t.Drawing = SecondsPerCall(frames, frame);
  PresentRepeatedFrames(session, true);
  t.Still = SecondsPerCall(frames, frame);
  s.Modify = true;
  s.ModelMesh->RecomputeNormals = true;
  return t;
}

}  // namespace bench
