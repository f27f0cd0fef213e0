#include "platform/os/user_folders.h"

#include <cstdlib>

namespace os {

namespace {

// A relative value is ignored, as the XDG rules ask.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string Below(const char* variable, const char* home_folder) {
  std::string dir = AbsoluteVariable(variable);
  if (!dir.empty()) return dir;
  const std::string home = UserHomeDir();
  return home.empty() ? home : home + "/" + home_folder;
}

}  // namespace

std::string UserHomeDir() { return AbsoluteVariable("HOME"); }
std::string UserConfigDir() { return Below("XDG_CONFIG_HOME", ".config"); }
std::string UserCacheDir() { return Below("XDG_CACHE_HOME", ".cache"); }
std::string UserDataDir() { return Below("XDG_DATA_HOME", ".local/share"); }

}  // namespace os
