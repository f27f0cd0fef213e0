#pragma once
// Texture files: DDS (DXT1, DXT3, DXT5 and the common uncompressed 16- and 32-bit formats), BMP, PNG,
// JPEG and TGA, decoded to 32-bit ARGB. Only the top mip level is kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/gfx/image.h"

namespace gfx {

// Images wider or taller than kMaxTextureSide, or of more pixels than kMaxTexturePixels (64 MB
// decoded), are refused from the sizes their headers state, before anything is decoded: a small file
// that claims a huge picture costs nothing.
inline constexpr int kMaxTextureSide = 8192;
inline constexpr std::uint64_t kMaxTexturePixels = std::uint64_t{4096} * 4096;

enum class TextureError {
  CannotRead,         // the file is missing or unreadable
  UnknownFormat,      // no decoder recognises the bytes
  Truncated,          // the header or pixel data ends early
  UnsupportedFormat,  // a recognised container with a pixel format, cube map or volume we do not read
  TooLarge,           // beyond kMaxTextureSide or kMaxTexturePixels, or empty
  Corrupt,            // the decoder rejected the data
  TooMuchWork,        // decoding would take unbounded time: a JPEG of more than 100 scans
  OverBudget,         // the decoded picture does not fit in what is left of the scene's memory budget
};

const char* TextureErrorText(TextureError error);

using TextureResult = std::variant<Image, TextureError>;

// Decodes a texture file held in memory; the format is recognised from the bytes, not the name. A file
// whose damage the decoder works around (a JPEG with stray bytes before a marker) decodes, and the
// decoder's warning goes to *warning when one is given.
TextureResult DecodeTexture(std::string_view bytes, std::string* warning = nullptr);

// The memory the decoded picture may take, from the sides the header states, before anything is
// decoded: nothing for a picture its decoder refuses by those sides, the largest picture decoded when
// the header does not say.
std::uint64_t DecodedTextureBytes(std::string_view bytes);

// Reads and decodes the file (the path may be written with "\" and any letter case).
TextureResult LoadTextureFile(std::string_view path, std::string* warning = nullptr);

}  // namespace gfx
