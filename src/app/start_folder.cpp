/*
 * Reads start folders through std::filesystem, using error codes so that an unreadable folder
 * reads as empty rather than throwing. ListSceneFolders and HoldsScenes walk entries with
 * ForEachEntry and name scene folders with SceneFolder::IdOf, where a negative id marks a name
 * that is no scene. IsSceneFolder uses HoldsScenes to tell a scene folder from a start folder, and
 * the two line builders only compose the words the window shows.
 */
#include "app/start_folder.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "environment/scene_folder.h"
#include "platform/os/path.h"

namespace {

namespace fs = std::filesystem;

int SceneIdOf(std::string_view name) { return SceneFolder::IdOf(name); }

bool IsFolder(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_directory(ec);
}

// Calls visit with each entry's name; stops early when visit returns true. False when the folder
// cannot be read.
template <class Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // The loop ends at the first error, so a failure partway through leaves the entries already
  // visited.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (visit(*it, it->path().filename().string())) return;
}

}  // namespace

std::vector<SceneFolderEntry> ListSceneFolders(const std::string& folder) {
  std::vector<SceneFolderEntry> scenes;
  ForEachEntry(folder, [&](const fs::directory_entry& entry, const std::string& name) {
    const int id = SceneIdOf(name);
    if (id >= 0 && IsFolder(entry)) scenes.push_back({id, name});
    return false;
  });
  std::sort(scenes.begin(), scenes.end(), [](const SceneFolderEntry& a, const SceneFolderEntry& b) {
    // Folders with the same number are ordered by name, so their order stays fixed from run to
    // run.
    return a.Id != b.Id ? a.Id < b.Id : a.Name < b.Name;
  });
  return scenes;
}

bool HoldsScenes(const std::string& folder) {
  bool holds = false;
  ForEachEntry(folder, [&](const fs::directory_entry& entry, const std::string& name) {
    // On a match the walk stops with holds true; otherwise each entry overwrites it, so it ends
    // false.
    holds = (os::EqualsIgnoringAsciiCase(name, "sys") || SceneIdOf(name) >= 0) && IsFolder(entry);
    return holds;
  });
  return holds;
}

bool IsSceneFolder(const std::string& folder) {
  std::error_code ec;
  const fs::path path = fs::absolute(folder, ec).lexically_normal();
  // A path with a trailing slash, such as /a/dir10/, keeps an empty filename after normalising, so
  // the parent's name, dir10, is used instead.
  const std::string name = path.has_filename() ? path.filename().string() : path.parent_path().filename().string();
  // A folder that holds sys or scene folders of its own is a start folder, never a scene folder.
  if (ec || SceneIdOf(name) < 0 || HoldsScenes(folder)) return false;
  bool scene_file = false;
  ForEachEntry(folder, [&](const fs::directory_entry&, const std::string& entry) {
    for (const char* file : {"env.ini", "motion.txt", "model.x"})
      if (os::EqualsIgnoringAsciiCase(entry, file)) scene_file = true;
    return scene_file;
  });
  return scene_file;
}

std::vector<std::string> NoScenesLines(const std::string& folder, const ScenesAdvice& advice) {
  std::vector<std::string> lines = {
      "No scenes in " + folder,
      "It holds neither sys nor a scene folder dir10, dir11, ...",
      "Open a folder of scenes with File > Open Folder... (Ctrl+O), or drop one on this window.",
      "A .glb, .gltf or .x model opened or dropped the same way becomes a scene of its own.",
  };
  if (advice.DemoLauncher) lines.push_back("The demo scenes: run korvel-view-demo.");
  if (advice.Tool) lines.push_back("The demo scenes: run korvel demo DIR, then open DIR.");
  return lines;
}

std::string SceneFolderOpenedLine(const std::string& scene_folder, const std::string& parent) {
  return scene_folder + " is a scene folder: its start folder " + parent + " was opened.";
}
