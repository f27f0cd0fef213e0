#pragma once
// Writing the generated files, with the folders they go in.
#include <string>
#include <string_view>

#include "platform/gfx/image.h"

namespace authoring {

// Creates the folder the output goes into (the one the user named), with the folders above it.
bool CreateOutputRoot(const std::string& root, std::string* error);

// Writes the bytes to path ("/"-separated, inside root), creating missing folders. Links that lead
// out of root, or a link in the file's own name, are not followed. False, with error set, when that
// failed.
bool WriteOutputFile(const std::string& root, const std::string& path, std::string_view bytes, std::string* error);

// A number as the settings files carry it: three decimals at most, no trailing zeros ("0.25", "6").
std::string TextNumber(float value);

// The image encoded in the form its name asks for: a 24-bit BMP for ".bmp", else a 32-bit DDS.
std::string TextureFileBytes(const std::string& name, const gfx::Image& image);

// Writes the image in the form its name asks for: a 24-bit BMP for ".bmp", else a 32-bit DDS.
bool WriteTextureFile(const std::string& root, const std::string& path, const gfx::Image& image, std::string* error);

}  // namespace authoring
