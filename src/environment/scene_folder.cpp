#include "environment/scene_folder.h"

#include <algorithm>
#include <cctype>

#include "environment/scene_environment.h"
#include "platform/os/path.h"
#include "platform/ui/format.h"

SceneFolder::SceneFolder(std::string base_dir, int scene_id)
    : base_dir_(std::move(base_dir)), name_(NameOf(scene_id)), id_(scene_id) {}

std::string SceneFolder::NameOf(int scene_id) { return ui::Format("dir%d", scene_id); }

std::string SceneFolder::Path(const std::string& file) const { return ScenePath(base_dir_, name_, file.c_str()); }

int SceneFolder::IdOf(std::string_view name) {
  if (name.size() < 4 || name.size() > 8 || !os::EqualsIgnoringAsciiCase(name.substr(0, 3), "dir")) return -1;
  const std::string_view digits = name.substr(3);
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return -1;
  if (digits.size() > 1 && digits[0] == '0') return -1;
  const int id = std::stoi(std::string(digits));
  return id <= kMaxId ? id : -1;
}
