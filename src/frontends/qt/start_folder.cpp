#include "frontends/qt/start_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/os/path.h"

namespace qtfe {

namespace {

bool IsSceneFolderName(std::string_view name) {
  if (os::EqualsIgnoringAsciiCase(name, "sys")) return true;
  return name.size() > 3 && os::EqualsIgnoringAsciiCase(name.substr(0, 3), "dir") &&
         std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool HoldsScenes(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code type_error;
    if (IsSceneFolderName(it->path().filename().string()) && it->is_directory(type_error)) return true;
  }
  return false;
}

std::string NoScenesNote(const std::string& folder) {
  return "korvel-view: no scenes in " + folder +
         ": it holds neither sys nor a scene folder dir10, dir11, ...\n"
         "korvel-view: to get scenes, run korvel-view-demo (the demo scenes), or korvel demo DIR and then "
         "korvel-view DIR, or korvel import to make a scene from a model of your own\n";
}

}  // namespace qtfe
