#pragma once
// The start folder as a newcomer meets it: a folder without scenes shows a grey picture and nothing
// else, so the viewer says on stderr where it looked and how to get scenes.
#include <string>

namespace qtfe {

// True when the folder holds the shared art folder sys or any scene folder dir<number>, in any
// letter case (scene folders from Windows keep theirs).
bool HoldsScenes(const std::string& folder);

// The lines printed when the start folder holds no scenes; folder is named as given.
std::string NoScenesNote(const std::string& folder);

}  // namespace qtfe
