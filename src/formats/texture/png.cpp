// PNG: the structure check, and the repairs stb_image needs, before it decodes the file.
#include "formats/texture/texture_decoders.h"

namespace gfx::texture_detail {

CheckResult CheckPng(Bytes b) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.size() < 8) return TextureError::Truncated;
  if (b.substr(0, 8) != Bytes(kSignature, 8)) return TextureError::Corrupt;
  for (std::size_t at = 8;;) {
    if (b.size() - at < 8) return TextureError::Truncated;
    const std::uint64_t length = Be32(b, at);
    const Bytes type = b.substr(at + 4, 4);
    if (length > 0x7FFFFFFF) return TextureError::Corrupt;
    if (b.size() - at - 8 < length + 4) return TextureError::Truncated;  // data and CRC
    if (at == 8) {
      if (type != "IHDR" || length < 13) return TextureError::Corrupt;
      if (!SizeFits(Be32(b, 16), Be32(b, 20))) return TextureError::TooLarge;
    }
    at += 12 + static_cast<std::size_t>(length);
    if (type == "IEND") return std::nullopt;
  }
}

// Two things in valid PNG files that stb_image 2.27 handles badly are changed in a copy of the file:
// it looks palette indices up in a 256-entry table that it fills only as far as the PLTE chunk goes,
// so short palettes are padded with black entries (what other viewers show for indices past the
// palette); and it copies an empty IDAT chunk that comes first through a null pointer, so empty IDAT
// chunks are left out. Nothing when the file needs no change; its chunks must have passed CheckPng.
std::optional<std::string> PngForStb(Bytes b) {
  constexpr std::size_t kFullPalette = 256 * 3;
  std::optional<std::string> out;
  std::size_t copied = 0;
  for (std::size_t at = 8; b.size() - at >= 12;) {
    const std::size_t length = Be32(b, at);
    const Bytes type = b.substr(at + 4, 4);
    const bool shortPalette = type == "PLTE" && length >= 3 && length < kFullPalette && length % 3 == 0;
    if (shortPalette || (type == "IDAT" && length == 0)) {
      if (!out) out.emplace();
      out->append(b.substr(copied, at - copied));
      copied = at + 12 + length;
    }
    if (shortPalette) {
      out->append("\0\0\x03\0PLTE", 8);  // the new length, 768, then the type
      out->append(b.substr(at + 8, length));
      out->append(kFullPalette - length, '\0');
      out->append(b.substr(at + 8 + length, 4));  // the old CRC; stb_image does not check it
    }
    at += 12 + length;
    if (type == "IEND") break;
  }
  if (out) out->append(b.substr(copied));
  return out;
}

}  // namespace gfx::texture_detail
