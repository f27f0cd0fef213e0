#pragma once
// Textures made on a device from image files.
#include <memory>
#include <optional>
#include <string_view>

#include "formats/file_error.h"
#include "formats/memory_budget.h"
#include "platform/gfx/device.h"

namespace gfx {

struct TextureLoad {
  std::shared_ptr<gfx::Texture> Texture;     // nothing when the name is empty or the file gave no texture
  std::optional<formats::FileError> Error;   // why a named file gave no texture
  std::optional<formats::FileError> Warning; // damage the decoder worked around, when it decoded the file
};

// The texture of the file, or why there is none. A file is decoded once per device while its texture
// is in use: every material (of any mesh) that names it then shares that one texture. With a budget,
// a file decoded here is charged to it from its header first, and left out (an error, and named in
// the budget) when it does not fit; a texture already in use costs nothing more.
TextureLoad LoadTexture(Device& device, std::string_view path, formats::MemoryBudget* budget = nullptr);

// The texture of the file, or nothing when the file cannot be read or decoded (or the name is empty).
std::shared_ptr<Texture> CreateTextureFromFile(Device& device, std::string_view path);

}  // namespace gfx
