#include "import/gltf_required.h"

#include <exception>
#include <string_view>

#include <nlohmann/json.hpp>

#include "import/json_nesting.h"

namespace gltf {

std::vector<std::string> RequiredExtensions(const std::string& bytes) {
  const std::string_view text = bytes.rfind("glTF", 0) == 0 ? GlbJsonChunk(bytes) : std::string_view(bytes);
  std::vector<std::string> names;
  try {
    // Only the top level's extensionsRequired is kept: everything else is dropped as it is read, so
    // that no deep or large value is built.
    bool in_required = false;
    const auto keep = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
      if (event == nlohmann::json::parse_event_t::key && depth == 1) in_required = parsed == "extensionsRequired";
      if (depth == 0) return true;
      return depth == 1 ? (event != nlohmann::json::parse_event_t::value || in_required) : in_required && depth == 2;
    };
    const nlohmann::json root = nlohmann::json::parse(text, keep, false);
    if (!root.is_object()) return names;
    const auto found = root.find("extensionsRequired");
    if (found == root.end() || !found->is_array()) return names;
    for (const nlohmann::json& name : *found)
      if (name.is_string()) names.push_back(name.get<std::string>());
  } catch (const std::exception&) {
    names.clear();
  }
  return names;
}

}  // namespace gltf
