#pragma once
// The files a glTF model reads besides itself (buffers and images named by URI). A model comes from
// a stranger: its URIs are taken only inside the model's own folder (no ".." out of it, no absolute
// path, no link that leaves it), only regular files are opened, and everything read counts against
// one budget.
#include <cstdint>
#include <string>

#include <tiny_gltf.h>

namespace gltf {

// The model file, the files it names and the data it carries in data: URIs together stay under
// this many bytes.
inline constexpr std::uint64_t kMaxModelBytes = 64ull * 1024 * 1024;

class ModelFiles {
 public:
  // folder: the model's folder (empty: the current one); budget: the bytes the named files may take.
  ModelFiles(std::string folder, std::uint64_t budget) : folder_(std::move(folder)), budget_(budget) {}

  // For TinyGLTF::SetFsCallbacks; this object must outlive the load.
  tinygltf::FsCallbacks Callbacks();

  // Why the first refused file was refused ("'../secret.bin' lies outside the model's folder"), or
  // empty when none was.
  const std::string& Refused() const { return refused_; }

 private:
  static bool Exists(const std::string& path, void* self);
  static std::string Expand(const std::string& path, void* self);
  static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self);
  static bool Write(std::string* err, const std::string& path, const std::vector<unsigned char>& bytes, void* self);
  void Refuse(const std::string& path, const char* why);

  std::string folder_;
  std::uint64_t budget_;
  std::string refused_;
};

}  // namespace gltf
