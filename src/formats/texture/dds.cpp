// DDS: DXT1, DXT3, DXT5 (through squish) and the common uncompressed formats, top mip level only.
#include "formats/texture/texture_decoders.h"

#include <squish.h>

#include <bit>
#include <optional>
#include <variant>
#include <vector>

namespace gfx::texture_detail {
namespace {

constexpr std::size_t kDdsHeaderEnd = 128;  // "DDS " and the 124-byte header
constexpr std::size_t kDx10HeaderSize = 20;

constexpr std::uint32_t kDdsdDepth = 0x800000;
constexpr std::uint32_t kDdpfAlphaPixels = 0x1;
constexpr std::uint32_t kDdpfAlpha = 0x2;
constexpr std::uint32_t kDdpfFourCc = 0x4;
constexpr std::uint32_t kDdpfRgb = 0x40;
constexpr std::uint32_t kDdpfLuminance = 0x20000;
constexpr std::uint32_t kDdsCaps2Cubemap = 0x200;
constexpr std::uint32_t kDdsCaps2Volume = 0x200000;

constexpr std::uint32_t FourCc(const char (&s)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[3])) << 24;
}

// How level 0 is stored: one of the DXT block formats, or pixels described by bit masks.
enum class DdsKind { Dxt1, Dxt3, Dxt5, Masks };
struct DdsLayout {
  DdsKind Kind = DdsKind::Masks;
  std::uint32_t BitCount = 0;
  std::uint32_t R = 0, G = 0, B = 0, A = 0;
  bool Luminance = false;  // R holds a grey level copied to all three colours
};

DdsLayout MaskLayout(std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                     bool luminance = false) {
  return {DdsKind::Masks, bits, r, g, b, a, luminance};
}
DdsLayout BlockLayout(DdsKind kind) { return {kind, 0, 0, 0, 0, 0, false}; }

// Direct3D 9 format numbers that some writers put in the FourCC field instead of masks.
std::optional<DdsLayout> LayoutFromD3dFormat(std::uint32_t format) {
  switch (format) {
    case 20: return MaskLayout(24, 0xFF0000, 0xFF00, 0xFF, 0);                    // R8G8B8
    case 21: return MaskLayout(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);           // A8R8G8B8
    case 22: return MaskLayout(32, 0xFF0000, 0xFF00, 0xFF, 0);                    // X8R8G8B8
    case 23: return MaskLayout(16, 0xF800, 0x07E0, 0x001F, 0);                    // R5G6B5
    case 24: return MaskLayout(16, 0x7C00, 0x03E0, 0x001F, 0);                    // X1R5G5B5
    case 25: return MaskLayout(16, 0x7C00, 0x03E0, 0x001F, 0x8000);               // A1R5G5B5
    case 26: return MaskLayout(16, 0x0F00, 0x00F0, 0x000F, 0xF000);               // A4R4G4B4
    case 28: return MaskLayout(8, 0, 0, 0, 0xFF);                                 // A8
    case 32: return MaskLayout(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);           // A8B8G8R8
    case 33: return MaskLayout(32, 0xFF, 0xFF00, 0xFF0000, 0);                    // X8B8G8R8
    case 50: return MaskLayout(8, 0xFF, 0, 0, 0, true);                           // L8
    case 51: return MaskLayout(16, 0xFF, 0, 0, 0xFF00, true);                     // A8L8
    default: return std::nullopt;
  }
}

// The DX10 extension: only plain 2D textures in the formats the legacy header can also describe.
std::variant<DdsLayout, TextureError> LayoutFromDx10(Bytes bytes) {
  if (bytes.size() < kDdsHeaderEnd + kDx10HeaderSize) return TextureError::Truncated;
  const std::uint32_t format = Le32(bytes, 128);
  const std::uint32_t dimension = Le32(bytes, 132);
  const std::uint32_t miscFlag = Le32(bytes, 136);
  const std::uint32_t arraySize = Le32(bytes, 140);
  constexpr std::uint32_t kTexture2D = 3, kMiscTextureCube = 0x4;
  if (dimension != kTexture2D || (miscFlag & kMiscTextureCube) != 0 || arraySize != 1)
    return TextureError::UnsupportedFormat;
  switch (format) {
    case 28: case 29: return MaskLayout(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);  // R8G8B8A8 (sRGB)
    case 87: case 91: return MaskLayout(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);  // B8G8R8A8 (sRGB)
    case 88: case 93: return MaskLayout(32, 0xFF0000, 0xFF00, 0xFF, 0);           // B8G8R8X8 (sRGB)
    case 85: return MaskLayout(16, 0xF800, 0x07E0, 0x001F, 0);                    // B5G6R5
    case 86: return MaskLayout(16, 0x7C00, 0x03E0, 0x001F, 0x8000);               // B5G5R5A1
    case 115: return MaskLayout(16, 0x0F00, 0x00F0, 0x000F, 0xF000);              // B4G4R4A4
    case 65: return MaskLayout(8, 0, 0, 0, 0xFF);                                 // A8
    case 71: case 72: return BlockLayout(DdsKind::Dxt1);                          // BC1 (sRGB)
    case 74: case 75: return BlockLayout(DdsKind::Dxt3);                          // BC2 (sRGB)
    case 77: case 78: return BlockLayout(DdsKind::Dxt5);                          // BC3 (sRGB)
    default: return TextureError::UnsupportedFormat;
  }
}

// A mask is usable when it is one run of bits inside the pixel.
bool MaskUsable(std::uint32_t mask, std::uint32_t bitCount) {
  if (mask == 0) return true;
  if (bitCount < 32 && (mask >> bitCount) != 0) return false;
  const std::uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

std::variant<DdsLayout, TextureError> DdsPixelLayout(Bytes bytes) {
  const std::uint32_t flags = Le32(bytes, 80);
  const std::uint32_t fourCc = Le32(bytes, 84);
  if (flags & kDdpfFourCc) {
    if (fourCc == FourCc("DXT1")) return BlockLayout(DdsKind::Dxt1);
    if (fourCc == FourCc("DXT3")) return BlockLayout(DdsKind::Dxt3);
    if (fourCc == FourCc("DXT5")) return BlockLayout(DdsKind::Dxt5);
    if (fourCc == FourCc("DX10")) return LayoutFromDx10(bytes);
    if (auto layout = LayoutFromD3dFormat(fourCc)) return *layout;
    return TextureError::UnsupportedFormat;
  }
  if ((flags & (kDdpfRgb | kDdpfLuminance | kDdpfAlpha)) == 0) return TextureError::UnsupportedFormat;
  DdsLayout layout = MaskLayout(Le32(bytes, 88), Le32(bytes, 92), Le32(bytes, 96), Le32(bytes, 100), 0);
  if (flags & (kDdpfAlphaPixels | kDdpfAlpha)) layout.A = Le32(bytes, 104);
  if (flags & kDdpfRgb) {
    if (layout.R == 0 && layout.G == 0 && layout.B == 0) return TextureError::UnsupportedFormat;
  } else if (flags & kDdpfLuminance) {
    layout.Luminance = true;
    layout.G = layout.B = 0;
    if (layout.R == 0) return TextureError::UnsupportedFormat;
  } else {  // alpha only
    layout.R = layout.G = layout.B = 0;
    if (layout.A == 0) return TextureError::UnsupportedFormat;
  }
  const std::uint32_t bits = layout.BitCount;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return TextureError::UnsupportedFormat;
  for (std::uint32_t mask : {layout.R, layout.G, layout.B, layout.A})
    if (!MaskUsable(mask, bits)) return TextureError::UnsupportedFormat;
  return layout;
}

// One channel of a masked pixel widened to 8 bits: shorter channels repeat their bits (5-bit 31 gives
// 255), longer ones keep their top 8 bits.
struct Channel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;

  explicit Channel(std::uint32_t mask) : Mask(mask) {
    if (mask != 0) {
      Shift = std::countr_zero(mask);
      Bits = std::popcount(mask);
    }
  }
  std::uint32_t Get(std::uint32_t pixel, std::uint32_t absent) const {
    if (Bits == 0) return absent;
    const std::uint32_t v = (pixel & Mask) >> Shift;
    if (Bits >= 8) return v >> (Bits - 8);
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
      out = out << Bits | v;
      filled += Bits;
    }
    return out >> (filled - 8);
  }
};

TextureResult DecodeMaskedDds(Bytes data, int width, int height, const DdsLayout& layout) {
  const std::size_t bytesPerPixel = layout.BitCount / 8;
  const Channel r(layout.R), g(layout.G), b(layout.B), a(layout.A);
  Image image(width, height);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    std::uint32_t pixel = 0;
    for (std::size_t k = 0; k < bytesPerPixel; ++k) pixel |= Byte(data, i * bytesPerPixel + k) << (8 * k);
    const std::uint32_t red = r.Get(pixel, 0);
    const std::uint32_t green = layout.Luminance ? red : g.Get(pixel, 0);
    const std::uint32_t blue = layout.Luminance ? red : b.Get(pixel, 0);
    image.Pixels[i] = Argb(a.Get(pixel, 255), red, green, blue);
  }
  return image;
}

}  // namespace

TextureResult DecodeDds(Bytes bytes) {
  if (bytes.size() < kDdsHeaderEnd) return TextureError::Truncated;
  if (Le32(bytes, 4) != 124) return TextureError::Corrupt;
  const std::uint32_t headerFlags = Le32(bytes, 8);
  const std::uint32_t height = Le32(bytes, 12), width = Le32(bytes, 16);
  const std::uint32_t depth = Le32(bytes, 24);
  const std::uint32_t caps2 = Le32(bytes, 112);
  // The pitch and mip count fields are not used: level 0 is the first thing after the headers and its
  // size follows from the format, and writers are known to fill the pitch field wrongly.
  if (!SizeFits(width, height)) return TextureError::TooLarge;
  if ((caps2 & (kDdsCaps2Cubemap | kDdsCaps2Volume)) != 0 || ((headerFlags & kDdsdDepth) != 0 && depth > 1))
    return TextureError::UnsupportedFormat;

  auto layoutOrError = DdsPixelLayout(bytes);
  if (auto* error = std::get_if<TextureError>(&layoutOrError)) return *error;
  const DdsLayout layout = std::get<DdsLayout>(layoutOrError);
  const bool dx10 = (Le32(bytes, 80) & kDdpfFourCc) != 0 && Le32(bytes, 84) == FourCc("DX10");
  const Bytes data = bytes.substr(kDdsHeaderEnd + (dx10 ? kDx10HeaderSize : 0));

  const std::uint64_t w = width, h = height;
  const int iw = static_cast<int>(width), ih = static_cast<int>(height);
  if (layout.Kind == DdsKind::Masks) {
    if (data.size() < w * h * (layout.BitCount / 8)) return TextureError::Truncated;
    return DecodeMaskedDds(data, iw, ih, layout);
  }
  // Whole 4x4 blocks, also for sides that are not multiples of 4.
  const std::uint64_t blockBytes = layout.Kind == DdsKind::Dxt1 ? 8 : 16;
  if (data.size() < (w + 3) / 4 * ((h + 3) / 4) * blockBytes) return TextureError::Truncated;
  const int flags = layout.Kind == DdsKind::Dxt1   ? squish::kDxt1
                    : layout.Kind == DdsKind::Dxt3 ? squish::kDxt3
                                                   : squish::kDxt5;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w * h * 4));
  squish::DecompressImage(rgba.data(), iw, ih, data.data(), flags);
  return FromRgba(rgba.data(), iw, ih);
}

std::optional<Sides> StatedDdsSides(Bytes b) {
  if (b.size() < kDdsHeaderEnd) return std::nullopt;
  return Sides{Le32(b, 16), Le32(b, 12)};
}

}  // namespace gfx::texture_detail
