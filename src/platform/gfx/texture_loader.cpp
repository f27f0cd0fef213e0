#include "platform/gfx/texture_loader.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <tuple>
#include <variant>

#include "platform/gfx/texture_file.h"
#include "platform/os/path.h"

namespace gfx {
namespace {

// One file as it is now on disk, on one device: a file changed since (new size or time) is another.
struct FileKey {
  const Device* device;
  dev_t dev;
  ino_t ino;
  off_t size;
  time_t seconds;
  long nanoseconds;
  bool operator<(const FileKey& o) const {
    return std::tie(device, dev, ino, size, seconds, nanoseconds) <
           std::tie(o.device, o.dev, o.ino, o.size, o.seconds, o.nanoseconds);
  }
};

// Textures in use, by the file they were decoded from; an entry lasts while some mesh holds it.
class SharedTextures {
 public:
  std::shared_ptr<Texture> Find(const FileKey& key) {
    std::lock_guard lock(mutex_);
    Prune();
    const auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.lock();
  }
  void Keep(const FileKey& key, const std::shared_ptr<Texture>& texture) {
    std::lock_guard lock(mutex_);
    textures_[key] = texture;
  }

 private:
  void Prune() {
    for (auto it = textures_.begin(); it != textures_.end();) it = it->second.expired() ? textures_.erase(it) : std::next(it);
  }
  std::mutex mutex_;
  std::map<FileKey, std::weak_ptr<Texture>> textures_;
};

SharedTextures& Shared() {
  static SharedTextures shared;
  return shared;
}

}  // namespace

std::shared_ptr<Texture> CreateTextureFromFile(Device& device, std::string_view path) {
  if (path.empty()) return nullptr;
  struct stat st {};
  const std::string resolved = os::ResolvePath(path);
  const bool known = resolved.find('\0') == std::string::npos && ::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const FileKey key{&device, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  if (known) {
    if (std::shared_ptr<Texture> texture = Shared().Find(key)) return texture;
  }
  TextureResult result = LoadTextureFile(path);
  if (!std::holds_alternative<Image>(result)) return nullptr;
  std::shared_ptr<Texture> texture = device.CreateTexture(std::move(std::get<Image>(result)));
  if (known && texture) Shared().Keep(key, texture);
  return texture;
}

}  // namespace gfx
