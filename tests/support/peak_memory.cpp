/*
 * Reads and resets the process's peak resident size from Linux /proc files, and makes sparse
 * files.
 */
#include "support/peak_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace test {

bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  // The flush forces the write now, so a kernel that refuses the value shows up in good().
  clear << "5";
  clear.flush();
  return clear.good();
}

std::uint64_t PeakMemoryBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  throw std::runtime_error("no VmHWM in /proc/self/status");
}

void WriteSparseFile(const std::string& path, std::uint64_t length) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  const int result = ::ftruncate(fd, static_cast<off_t>(length));
  ::close(fd);
  if (result != 0) throw std::runtime_error("cannot size " + path);
}

}  // namespace test
