#pragma once
// Decoded textures shared by every material that names the same file, while some mesh holds them.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gfx/device.h"

namespace gfx {

// One regular file as it is now on disk, on one device: a file changed since (new size or time) is another.
struct TextureFileKey {
  const Device* device;
  unsigned long long dev, ino;
  long long size, seconds, nanoseconds;
  auto operator<=>(const TextureFileKey&) const = default;
};

// The key of the file the path names now; nothing when it names no regular file.
std::optional<TextureFileKey> KeyOfTextureFile(const Device& device, std::string_view path);
// The texture kept for the key while it is still in use, else nothing.
std::shared_ptr<Texture> FindSharedTexture(const TextureFileKey& key);
// Keeps the texture for the key, without holding it in use.
void KeepSharedTexture(const TextureFileKey& key, const std::shared_ptr<Texture>& texture);

}  // namespace gfx
