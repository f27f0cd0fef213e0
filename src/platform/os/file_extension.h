#pragma once
// A file's kind told by the end of its name, as people write it in any case: "Model.GLB", "shot.Png".
#include <string_view>

namespace os {

// Whether the name ends in the extension (given with its dot: ".png") without regard to ASCII case.
bool HasExtensionIgnoringCase(std::string_view name, std::string_view extension);

}  // namespace os
