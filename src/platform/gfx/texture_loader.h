#pragma once
// Textures made on a device from image files.
#include <memory>
#include <string_view>

#include "platform/gfx/device.h"

namespace gfx {

// The texture of the file, or nothing when the file cannot be read or decoded (or the name is empty).
// A file is decoded once per device while its texture is in use: every material (of any mesh) that
// names it then shares that one texture, however many name it.
std::shared_ptr<Texture> CreateTextureFromFile(Device& device, std::string_view path);

}  // namespace gfx
