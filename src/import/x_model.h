#pragma once
// A DirectX .x model made ready for a scene: its mesh as it is (already in the viewer's space) and
// the textures its materials name, found beside the model.
#include <string>
#include <variant>

#include "import/gltf_model.h"

namespace gltf {

// Whether the file starts as a .x file does ("xof ").
bool LooksLikeXFile(const std::string& path);

// Reads the .x model. A texture name is looked up in the model's folder as the viewer looks names up
// (as written, as UTF-8, then without regard to letter case); a name that leaves that folder or
// finds nothing is noted and the material keeps no texture. On failure, the reason, naming the file.
std::variant<ImportedModel, std::string> ReadXModel(const std::string& path);

}  // namespace gltf
