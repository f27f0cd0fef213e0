/*
 * Resolves names for confinement checks: Native turns a viewer path into the system's form through
 * ResolvePath, RealPath resolves every link, and IsInside compares the resolved strings.
 */
#include "platform/os/real_path.h"

#include <climits>
#include <cstdlib>

#include "platform/os/path.h"

namespace os::real_path {

std::optional<std::string> RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

bool IsInside(const std::string& real, const std::string& root_real) {
  if (root_real == "/") return true;
  // With root "/a/b", "/a/b/c" is inside but "/a/bc" is not, since the byte after the prefix must
  // be '/'; root "/" takes every path.
  return real == root_real || (real.size() > root_real.size() && real.compare(0, root_real.size(), root_real) == 0 &&
                               real[root_real.size()] == '/');
}

std::optional<std::string> Native(std::string_view path) {
  std::string resolved = ResolvePath(path);
  if (resolved.empty() || resolved.find('\0') != std::string::npos) return std::nullopt;
  return resolved;
}

}  // namespace os::real_path
