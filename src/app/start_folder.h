#pragma once
// What a start folder holds, as the viewer explains it to a person: its scene folders, whether it is
// a scene folder itself, and the words the window shows when it holds no scenes.
#include <string>
#include <vector>

struct SceneFolderEntry {
  int Id = 0;        // the scene's number, which F1 .. F5 and the keypad select by
  std::string Name;  // the folder's name as it is written (dir10, DIR11, ...)
};

// The folder's scene folders (dir<number>, any letter case, no leading zero), in number order.
std::vector<SceneFolderEntry> ListSceneFolders(const std::string& folder);

// True when the folder holds the shared art folder sys or any scene folder dir<number>.
bool HoldsScenes(const std::string& folder);

// True when the folder is itself a scene folder: named dir<number>, holding none of its own, and
// holding a scene file (env.ini, motion.txt or model.x), as korvel-view demo/dir10 is.
bool IsSceneFolder(const std::string& folder);

// The commands a person can run to get scenes, as the running build has them.
struct ScenesAdvice {
  bool DemoLauncher = false;  // korvel-view-demo is installed beside the viewer
  bool Tool = false;          // the korvel tool is beside the viewer
};

// The lines the window shows in a start folder without scenes: which folder, and what to do.
std::vector<std::string> NoScenesLines(const std::string& folder, const ScenesAdvice& advice);

// The line shown when a scene folder was given and its parent opened instead.
std::string SceneFolderOpenedLine(const std::string& scene_folder, const std::string& parent);
