// TGA: recognised by its header values, and walked before stb_image decodes it.
#include "formats/texture/texture_decoders.h"

namespace gfx::texture_detail {

constexpr std::size_t kTgaHeaderSize = 18;

// TGA has no magic number; these are the header values stb_image accepts.
bool LooksLikeTga(Bytes b) {
  if (b.size() < kTgaHeaderSize) return false;
  const std::uint32_t mapType = Byte(b, 1), imageType = Byte(b, 2), bits = Byte(b, 16);
  if (mapType > 1) return false;
  if (mapType == 1) {
    const std::uint32_t mapBits = Byte(b, 7);
    if (imageType != 1 && imageType != 9) return false;
    if (mapBits != 8 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    if (bits != 8 && bits != 16) return false;
  } else {
    if (imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11) return false;
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
  }
  return Le16(b, 12) >= 1 && Le16(b, 14) >= 1;
}

CheckResult CheckTga(Bytes b) {
  const std::uint64_t w = Le16(b, 12), h = Le16(b, 14);
  if (!SizeFits(w, h)) return TextureError::TooLarge;
  const bool mapped = Byte(b, 1) == 1;
  const bool rle = Byte(b, 2) >= 9;
  std::uint64_t at = kTgaHeaderSize + Byte(b, 0);  // after the image id
  if (mapped) {
    // stb_image reads a colour map that starts at a later entry as if it started at entry 0.
    if (Le16(b, 3) != 0) return TextureError::UnsupportedFormat;
    const std::uint64_t entries = Le16(b, 5);
    if (entries == 0) return TextureError::Corrupt;
    at += entries * ((Byte(b, 7) + 7) / 8);
  }
  const std::uint64_t pixelBytes = (Byte(b, 16) + 7) / 8;
  const std::uint64_t pixels = w * h;
  if (!rle) {
    if (b.size() < at + pixels * pixelBytes) return TextureError::Truncated;
    return std::nullopt;
  }
  // Run-length packets: a count byte, then one value (a run) or count values (raw).
  for (std::uint64_t done = 0; done < pixels;) {
    if (at >= b.size()) return TextureError::Truncated;
    const std::uint32_t packet = Byte(b, static_cast<std::size_t>(at));
    const std::uint64_t count = (packet & 0x7F) + 1;
    at += 1 + ((packet & 0x80) ? 1 : count) * pixelBytes;
    done += count;
  }
  if (b.size() < at) return TextureError::Truncated;
  return std::nullopt;
}

std::optional<Sides> StatedTgaSides(Bytes b) {
  if (b.size() < kTgaHeaderSize) return std::nullopt;
  return Sides{Le16(b, 12), Le16(b, 14)};
}

}  // namespace gfx::texture_detail
