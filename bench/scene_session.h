#pragma once
// A headless viewer session in a scene folder written for one benchmark run, removed afterwards.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Unit1.h"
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

}  // namespace bench
