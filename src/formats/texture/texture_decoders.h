#pragma once
// What the texture decoders share: little and big-endian fields, the size check, ARGB packing, and
// the decoders the dispatcher chooses between. Internal to the texture files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/texture/texture_file.h"

namespace gfx::texture_detail {

using Bytes = std::string_view;

inline std::uint32_t Byte(Bytes b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
inline std::uint32_t Le16(Bytes b, std::size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }
inline std::uint32_t Le32(Bytes b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
inline std::uint32_t Be16(Bytes b, std::size_t at) { return Byte(b, at) << 8 | Byte(b, at + 1); }
inline std::uint32_t Be32(Bytes b, std::size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// Whether a picture of these sides, as its header states them, may be decoded: each side within
// kMaxTextureSide and the whole within kMaxTexturePixels. Checked before anything is allocated.
inline bool SizeFits(std::uint64_t width, std::uint64_t height) {
  const auto side = static_cast<std::uint64_t>(kMaxTextureSide);
  return width >= 1 && height >= 1 && width <= side && height <= side && width * height <= kMaxTexturePixels;
}

inline std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// A picture's sides as its header states them.
struct Sides {
  std::uint64_t Width = 0, Height = 0;
};

// The sides each format's header states, read as its decoder reads them; nothing when the header does
// not say before the data starts (the decoder then checks as it goes). The bytes are those the
// format's check recognised.
std::optional<Sides> StatedDdsSides(Bytes b);
std::optional<Sides> StatedPngSides(Bytes b);
std::optional<Sides> StatedJpegSides(Bytes b);
std::optional<Sides> StatedBmpSides(Bytes b);
std::optional<Sides> StatedTgaSides(Bytes b);

// Pixels given as R, G, B, A bytes.
Image FromRgba(const unsigned char* rgba, int width, int height);

// Nothing when a file's structure is whole; the reason otherwise.
using CheckResult = std::optional<TextureError>;

// Each format's own reader. BMP and TGA are first walked here, far enough to know that the file is
// whole and consistent, and then decoded by stb_image; JPEG and PNG go to their own libraries.
TextureResult DecodeDds(Bytes bytes);
TextureResult DecodePng(Bytes bytes);
// Damaged data that libjpeg still decodes leaves its first warning in *warning (when given).
TextureResult DecodeJpeg(Bytes bytes, std::string* warning);
CheckResult CheckBmp(Bytes b);
bool LooksLikeTga(Bytes b);
CheckResult CheckTga(Bytes b);

enum class StbFormat { Bmp, Tga };
TextureResult DecodeWithStb(Bytes bytes, StbFormat format);

}  // namespace gfx::texture_detail
