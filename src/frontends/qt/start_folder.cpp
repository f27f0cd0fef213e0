/*
 * Chooses where the viewer starts when no folder is given, and words the advice for a start folder
 * without scenes. DefaultStartFolder answers only when the current directory is the home folder.
 * It then tries the recent folders in order, then the demo folder under the user data folder,
 * writing that folder when its marker file is missing. The other functions only test files or
 * build text.
 */
#include "frontends/qt/start_folder.h"

#include <filesystem>
#include <system_error>

#include "app/recent_folders.h"
#include "app/start_folder.h"
#include "demo/demo_content.h"
#include "platform/os/file.h"
#include "platform/os/user_folders.h"

namespace qtfe {

bool HoldsScenes(const std::string& folder) { return ::HoldsScenes(folder); }

std::string DefaultStartFolder(const std::string& current_dir, const std::string& recent_file) {
  std::error_code ec;
  const std::string home = os::UserHomeDir();
  // Using the error-code form, equivalent returns false rather than throwing when a path is
  // missing, so that case also gives the empty answer.
  if (home.empty() || !std::filesystem::equivalent(current_dir, home, ec)) return {};
  for (const std::string& folder : ReadRecentFolders(recent_file))
    if (std::filesystem::is_directory(folder, ec)) return folder;
  const std::string data = os::UserDataDir();
  if (data.empty()) return {};
  const std::string demo = data + "/korvel-view/demo";
  // One scene file stands for the whole demo: when it exists, nothing is rewritten.
  if (os::FileExists(demo + "/dir10/model.x")) return demo;
  std::string error;
  return demo::WriteDemoContent(demo, &error) ? demo : std::string();
}

ScenesAdvice AdviceBeside(const std::string& program_dir) {
  ScenesAdvice advice;
  advice.DemoLauncher = os::FileExists(program_dir + "/korvel-view-demo");
  advice.Tool = os::FileExists(program_dir + "/korvel");
  return advice;
}

std::string NoScenesNote(const std::string& folder) {
  return "korvel-view: no scenes in " + folder +
         ": it holds neither sys nor a scene folder dir10, dir11, ...\n"
         "korvel-view: to get scenes, run korvel-view-demo (the demo scenes), or korvel demo DIR and then "
         "korvel-view DIR, or korvel import to make a scene from a model of your own\n";
}

}  // namespace qtfe
