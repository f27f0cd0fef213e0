// BMP: the structure check before stb_image decodes it.
#include "formats/texture/texture_decoders.h"

namespace gfx::texture_detail {
namespace {

// stb_image looks palette indices up in a 256-entry table of which it fills only the entries the file
// holds, so an index past them would read an unset entry: such files are refused.
CheckResult CheckBmpPaletteIndices(Bytes b, std::uint32_t headerSize, std::uint64_t w, std::uint64_t h,
                                   std::uint32_t bitCount, std::uint64_t stride) {
  const std::int64_t offset = Le32(b, 10);
  // The entry count as stb_image derives it from the space between the headers and the pixels.
  const std::int64_t entries = headerSize == 12 ? (offset - 14 - 24) / 3 : (offset - 14 - headerSize) / 4;
  if (entries < 1 || entries > 256) return TextureError::Corrupt;
  const std::uint32_t limit = static_cast<std::uint32_t>(entries);
  if (limit >= (1u << bitCount)) return std::nullopt;
  const std::uint32_t valueMask = (1u << bitCount) - 1;
  for (std::uint64_t y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(static_cast<std::uint64_t>(offset) + y * stride);
    for (std::uint64_t x = 0; x < w; ++x) {
      const std::uint64_t bit = x * bitCount;
      const std::uint32_t packed = Byte(b, row + static_cast<std::size_t>(bit / 8));
      const std::uint32_t index = packed >> (8 - bitCount - bit % 8) & valueMask;  // leftmost pixel first
      if (index >= limit) return TextureError::Corrupt;
    }
  }
  return std::nullopt;
}

}  // namespace

CheckResult CheckBmp(Bytes b) {
  if (b.size() < 18) return TextureError::Truncated;
  const std::uint32_t headerSize = Le32(b, 14);
  std::int64_t width = 0, height = 0;
  std::uint32_t bitCount = 0, compression = 0;
  if (headerSize == 12) {  // OS/2 header
    if (b.size() < 26) return TextureError::Truncated;
    width = Le16(b, 18);
    height = Le16(b, 20);
    bitCount = Le16(b, 24);
  } else if (headerSize == 40 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
    if (b.size() < 14 + std::uint64_t{headerSize}) return TextureError::Truncated;
    width = static_cast<std::int32_t>(Le32(b, 18));
    height = static_cast<std::int32_t>(Le32(b, 22));  // negative: rows stored top to bottom
    bitCount = Le16(b, 28);
    compression = Le32(b, 30);
    if (compression == 3 && headerSize <= 56 && b.size() < 14 + std::uint64_t{headerSize} + 12)
      return TextureError::Truncated;  // the three colour masks follow a short header
  } else {
    return TextureError::UnsupportedFormat;
  }
  if (width < 0) return TextureError::Corrupt;
  const std::uint64_t w = static_cast<std::uint64_t>(width);
  const std::uint64_t h = static_cast<std::uint64_t>(height < 0 ? -height : height);
  if (!SizeFits(w, h)) return TextureError::TooLarge;
  if (compression != 0 && compression != 3) return TextureError::UnsupportedFormat;  // RLE, JPEG, PNG
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return TextureError::UnsupportedFormat;
  if (compression == 3 && bitCount != 16 && bitCount != 32) return TextureError::Corrupt;
  // Rows are padded to 4 bytes; the last row's padding may be missing.
  const std::uint64_t rowBits = w * bitCount;
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  const std::uint64_t needed = Le32(b, 10) + stride * (h - 1) + (rowBits + 7) / 8;
  if (b.size() < needed) return TextureError::Truncated;
  if (bitCount <= 8) return CheckBmpPaletteIndices(b, headerSize, w, h, bitCount, stride);
  return std::nullopt;
}

std::optional<Sides> StatedBmpSides(Bytes b) {
  if (b.size() < 26) return std::nullopt;
  if (Le32(b, 14) == 12) return Sides{Le16(b, 18), Le16(b, 20)};  // OS/2 header
  const auto width = static_cast<std::int32_t>(Le32(b, 18)), height = static_cast<std::int32_t>(Le32(b, 22));
  if (width < 0) return std::nullopt;
  return Sides{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -std::int64_t{height} : height)};
}

}  // namespace gfx::texture_detail
