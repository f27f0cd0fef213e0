#include "import/gltf_required.h"

#include <cstdint>
#include <cstring>
#include <exception>

#include <nlohmann/json.hpp>

namespace gltf {

namespace {

constexpr std::size_t kGlbHeader = 12, kChunkHeader = 8;

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

// The JSON text: the whole file, or the first chunk of a binary one.
std::string JsonText(const std::string& bytes) {
  if (bytes.rfind("glTF", 0) != 0) return bytes;
  if (bytes.size() < kGlbHeader + kChunkHeader) return {};
  const std::uint32_t length = Little32(bytes, kGlbHeader);
  if (length > bytes.size() - kGlbHeader - kChunkHeader) return {};
  return bytes.substr(kGlbHeader + kChunkHeader, length);
}

}  // namespace

std::vector<std::string> RequiredExtensions(const std::string& bytes) {
  const std::string text = JsonText(bytes);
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
