/*
 * Shares decoded textures across loads through one process-wide map from file identity to weak
 * references, so a texture stays shared only while some holder keeps a shared_ptr to it.
 * KeyOfTextureFile builds the key from the device pointer and the file's stat data, so a rewritten
 * file with a new size or time gets a new key. Callers look up with FindSharedTexture and store
 * with KeepSharedTexture after decoding. Both lock the same mutex.
 */
#include "formats/texture/texture_cache.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/os/path.h"

namespace gfx {
namespace {

// Textures in use, by the file they were decoded from; an entry lasts while some mesh holds it.
class SharedTextures {
 public:
  std::shared_ptr<Texture> Find(const TextureFileKey& key) {
    std::lock_guard lock(mutex_);
    // Each lookup first drops expired entries, so dead keys do not pile up; the cost grows with
    // the number of entries.
    Prune();
    const auto it = textures_.find(key);
    // lock() still gives null when the last owner released the texture after pruning, since
    // releases do not take this mutex.
    return it == textures_.end() ? nullptr : it->second.lock();
  }
  void Keep(const TextureFileKey& key, const std::shared_ptr<Texture>& texture) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier entry for the key: when two loads decode the same file, the last one
    // stored is shared.
    textures_[key] = texture;
  }

 private:
  void Prune() {
    for (auto it = textures_.begin(); it != textures_.end();) it = it->second.expired() ? textures_.erase(it) : std::next(it);
  }
  std::mutex mutex_;
  std::map<TextureFileKey, std::weak_ptr<Texture>> textures_;
};

SharedTextures& Shared() {
  static SharedTextures shared;
  return shared;
}

}  // namespace

std::optional<TextureFileKey> KeyOfTextureFile(const Device& device, std::string_view path) {
  const std::string resolved = os::ResolvePath(path);
  struct stat st {};
  // A path with an embedded NUL would be cut short by c_str(), so it is refused. With no key, the
  // loader decodes without sharing.
  if (resolved.find('\0') != std::string::npos || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return TextureFileKey{&device,
                        static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino),
                        static_cast<long long>(st.st_size),
                        static_cast<long long>(st.st_mtim.tv_sec),
                        static_cast<long long>(st.st_mtim.tv_nsec)};
}

std::shared_ptr<Texture> FindSharedTexture(const TextureFileKey& key) { return Shared().Find(key); }

void KeepSharedTexture(const TextureFileKey& key, const std::shared_ptr<Texture>& texture) {
  Shared().Keep(key, texture);
}

}  // namespace gfx
