#include "tools/texture_hint.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/path.h"

namespace {

std::string_view FileNamePart(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string_view Stem(std::string_view name) { return name.substr(0, name.rfind('.')); }

// The entries of the folder (relative to base_dir) that have the stem, in name order.
std::vector<std::string> SameStem(const std::string& base_dir, const std::string& folder, std::string_view stem) {
  std::vector<std::string> found;
  std::error_code ec;
  const std::string where = os::ResolvePath(folder.empty() ? base_dir : base_dir + "\\" + folder);
  for (const auto& entry : std::filesystem::directory_iterator(where, ec)) {
    const std::string entry_name = entry.path().filename().string();
    std::error_code type_ec;
    if (os::EqualsIgnoringAsciiCase(Stem(entry_name), stem) && entry.is_regular_file(type_ec))
      found.push_back(entry_name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Shown(const std::string& relative) { return os::DisplayPath(relative); }

}  // namespace

std::optional<std::string> TextureHint(const std::string& base_dir, const std::string& scene_folder,
                                       const std::string& name) {
  const std::string file(FileNamePart(name));
  if (file.empty()) return std::nullopt;
  const std::string looked_in = name.substr(0, name.size() - file.size());  // with its separator
  const std::string wanted = Shown(name);
  // The same file name beside the model, when the viewer looks elsewhere.
  const std::string beside = scene_folder + "\\" + file;
  if (!os::EqualsIgnoringAsciiCase(os::NativePath(beside), os::NativePath(name)) &&
      os::FileExists(base_dir + "\\" + beside))
    return Shown(beside) + " lies beside the model: move it to " + wanted + " (the viewer looks there)";
  // Another name of the same stem (another extension) where the viewer looks, or beside the model.
  for (const std::string& folder : {looked_in, scene_folder + "\\"}) {
    const std::string trimmed = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
    for (const std::string& other : SameStem(base_dir, trimmed, Stem(file))) {
      if (os::EqualsIgnoringAsciiCase(other, file)) continue;
      const std::string found = Shown(folder + other);
      return found + " is there instead: " + (folder == looked_in ? "rename" : "move") + " it to " + wanted;
    }
  }
  return std::nullopt;
}
