/*
 * Two byte-level scans that run before any JSON parser: a bracket counter that skips string
 * contents, and a reader of a .glb's first chunk that checks the chunk's stated length against the
 * bytes held.
 */
#include "import/json_nesting.h"

#include <algorithm>
#include <cstdint>

namespace gltf {

std::size_t JsonNestingDepth(std::string_view json, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_string) {
      // A backslash skips the next character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Returns at once: "[[[" with limit 2 gives 3 without reading further.
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

namespace {

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
  return v;
}

}  // namespace

std::string_view GlbJsonChunk(std::string_view glb) {
  // 12 bytes of file header (magic, version, length), then the first chunk's length and type.
  constexpr std::size_t kChunkStart = 20;
  if (glb.size() < kChunkStart) return {};
  const std::uint32_t length = Le32(glb, 12);
  // Comparing against size minus 20 keeps the sum from overflowing. With 100 bytes, length 80 is
  // accepted and 81 gives empty.
  if (length > glb.size() - kChunkStart) return {};
  return glb.substr(kChunkStart, length);
}

}  // namespace gltf
