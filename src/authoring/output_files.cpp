/*
 * Wraps folder creation and file writing with error messages, formats numbers for the text files,
 * and chooses a texture encoding from the file name. WriteTextureFile passes the result of
 * TextureFileBytes to WriteOutputFile, which first creates the path's parent folders inside root.
 */
#include "authoring/output_files.h"

#include <cmath>
#include <filesystem>

#include "authoring/bmp_writer.h"
#include "formats/texture/dds_writer.h"
#include "platform/os/file_extension.h"
#include "platform/os/safe_write.h"
#include "platform/ui/convert.h"

namespace authoring {

bool CreateOutputRoot(const std::string& root, std::string* error) {
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing, and a folder that
  // already exists does not count as an error.
  std::filesystem::create_directories(root, ec);
  if (ec) {
    if (error) *error = "cannot create folder " + root + ": " + ec.message();
    return false;
  }
  return true;
}

bool WriteOutputFile(const std::string& root, const std::string& path, std::string_view bytes, std::string* error) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent and needs no folder.
  if (!parent.empty() && !os::CreateFoldersInside(root, parent)) {
    if (error) *error = "cannot create folder " + parent + " inside " + root;
    return false;
  }
  if (!os::WriteInside(root, path, bytes)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::string TextNumber(float value) {
  // Rounds to thousandths before formatting, so 0.12345 is formatted as 0.123.
  return ui::FloatToStr(std::round(static_cast<double>(value) * 1000.0) / 1000.0);
}

std::string TextureFileBytes(const std::string& name, const gfx::Image& image) {
  return os::HasExtensionIgnoringCase(name, ".bmp") ? EncodeBmp24(image) : gfx::EncodeDds(image);
}

bool WriteTextureFile(const std::string& root, const std::string& path, const gfx::Image& image, std::string* error) {
  return WriteOutputFile(root, path, TextureFileBytes(path, image), error);
}

}  // namespace authoring
