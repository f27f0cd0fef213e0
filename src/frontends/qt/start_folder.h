#pragma once
// The start folder as a newcomer meets it: a folder without scenes shows a grey picture and nothing
// else, so the viewer says on stderr where it looked and how to get scenes.
#include <string>

#include "app/start_folder.h"

namespace qtfe {

// True when the folder holds the shared art folder sys or any scene folder dir<number>, in any
// letter case (scene folders from Windows keep theirs); the viewer's own test, for the command line.
bool HoldsScenes(const std::string& folder);

// Where korvel-view started without a folder goes: from the home folder (where the desktop's menu
// starts it) the most recent start folder that still exists, else the demo folder in the user's data
// folder, written there first when it is missing. Empty: stay in the current directory (started
// anywhere else, or the demo could not be written).
std::string DefaultStartFolder(const std::string& current_dir, const std::string& recent_file);

// The commands to get scenes that lie beside this program.
ScenesAdvice AdviceBeside(const std::string& program_dir);

// The lines printed when the start folder holds no scenes; folder is named as given.
std::string NoScenesNote(const std::string& folder);

}  // namespace qtfe
