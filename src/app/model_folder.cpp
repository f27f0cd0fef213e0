/*
 * Turns a model file into a start folder in the user's cache. The file's bytes are hashed, and
 * models/<16 hex digits> is created below cache_dir if needed. The importer writes scene 10 there
 * unless dir10/model.x already exists, and the shared sys art is written unless sys exists.
 * Because the folder is keyed by contents, a second open of the same bytes finds both parts in
 * place and imports nothing.
 */
#include "app/model_folder.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "authoring/sys_folder.h"
#if KORVEL_IMPORT
#include "import/scene_import.h"
#endif
#include "platform/os/file.h"
#include "platform/os/file_extension.h"
#include "platform/os/read_inside.h"
#include "platform/os/safe_write.h"
#include "platform/ui/format.h"

namespace {

constexpr int kModelScene = 10;  // the scene the viewer opens first

// FNV-1a, 64 bits: a name for the contents, not a guard against anyone.
std::uint64_t ContentHash(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : bytes) {
    // Each byte is XORed in and then multiplied by the FNV prime, wrapping modulo 2^64.
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// One place calls the importer; korvel import and this make the same scene from the same model.
std::string ImportModel(const std::string& model, const std::string& root) {
#if KORVEL_IMPORT
  gltf::ImportRequest request;
  request.Model = model;
  request.Root = root;
  request.Scene = kModelScene;
  const auto result = gltf::ImportScene(request);
  const auto* error = std::get_if<std::string>(&result);
  // An empty string means the import succeeded; otherwise it holds the importer's reason.
  return error != nullptr ? *error : std::string();
#else
  // The browser page is built without the glTF reader.
  (void)root;
  return "this build does not import models: " + model;
#endif
}

}  // namespace

bool IsModelFileName(const std::string& path) {
  return os::HasExtensionIgnoringCase(path, ".glb") || os::HasExtensionIgnoringCase(path, ".gltf") ||
         os::HasExtensionIgnoringCase(path, ".x");
}

ModelFolder PrepareModelFolder(const std::string& model, const std::string& cache_dir) {
  const auto bytes = os::ReadUserFile(model, os::kMaxReadBytes);
  if (!bytes) return {"", "cannot read the model " + model};
  if (cache_dir.empty()) return {"", "no cache folder to make a scene of " + model + " in (HOME is not set)"};
  const std::string models = cache_dir + "/korvel-view/models";
  // Zero-padding to 16 hex digits gives every hash a folder name of the same length.
  const std::string root = models + ui::Format("/%016llx", static_cast<unsigned long long>(ContentHash(*bytes)));
  if (!os::CreateFoldersInside(cache_dir, root)) return {"", "cannot create the folder " + root};
  std::error_code ec;
  // When the check itself fails, exists returns false, so an import is attempted.
  if (!std::filesystem::exists(root + "/dir10/model.x", ec)) {
    const std::string reason = ImportModel(model, root);
    if (!reason.empty()) return {"", model + ": " + reason};
  }
  if (!std::filesystem::exists(root + "/sys", ec)) {
    std::string error;
    if (!authoring::WriteSysFolder(root, &error)) return {"", "cannot write the shared art into " + root + ": " + error};
  }
  return {root, ""};
}
