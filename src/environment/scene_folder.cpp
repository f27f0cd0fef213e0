#include "environment/scene_folder.h"

#include "environment/scene_environment.h"
#include "platform/ui/format.h"

SceneFolder::SceneFolder(std::string base_dir, int scene_id)
    : base_dir_(std::move(base_dir)), name_(NameOf(scene_id)), id_(scene_id) {}

std::string SceneFolder::NameOf(int scene_id) { return ui::Format("dir%d", scene_id); }

std::string SceneFolder::Path(const std::string& file) const { return ScenePath(base_dir_, name_, file.c_str()); }
