#pragma once
// The extensions a glTF file says a reader must understand, found before the file is loaded: a
// file that needs one (Draco compression, say) cannot be read without it, and is refused by name.
#include <string>
#include <vector>

namespace gltf {

// extensionsRequired of the .gltf text or of the .glb's JSON chunk; empty when there is none or the
// JSON cannot be read (the loader then names what is wrong).
std::vector<std::string> RequiredExtensions(const std::string& bytes);

}  // namespace gltf
