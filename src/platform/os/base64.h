#pragma once
// Base64, as glTF's data URIs and the scene files kept in an exported glTF's extras hold bytes.
#include <optional>
#include <string>
#include <string_view>

namespace os {

std::string Base64Encode(std::string_view bytes);

// The bytes, or nothing when the text is not base64 (padding only at its end).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace os
