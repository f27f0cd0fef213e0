#pragma once
// A headless viewer session in a scene folder written for one benchmark run, removed afterwards.
#include <cstdio>
#include <filesystem>
#include <string>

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

}  // namespace bench
