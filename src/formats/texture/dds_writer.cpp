/*
 * Writes an Image as an uncompressed DDS file: "DDS ", a 124-byte header whose pixel format
 * declares 32-bit pixels with A8R8G8B8 masks, then the pixels, all as little-endian 32-bit words,
 * so the order of Put32 calls is the file's layout.
 */
#include "formats/texture/dds_writer.h"

#include <cstdint>

namespace gfx {

namespace {

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000;
constexpr std::uint32_t kRgb = 0x40, kAlphaPixels = 0x1, kTextureCaps = 0x1000;

}  // namespace

std::string EncodeDds(const Image& image) {
  std::string out = "DDS ";
  Put32(out, 124);
  Put32(out, kCaps | kHeight | kWidth | kPitch | kPixelFormat);
  Put32(out, static_cast<std::uint32_t>(image.Height));
  Put32(out, static_cast<std::uint32_t>(image.Width));
  Put32(out, static_cast<std::uint32_t>(image.Width) * 4);  // pitch
  Put32(out, 0);                                           // depth
  Put32(out, 0);                                           // mip levels
  // Eleven reserved words bring the pixel format to offset 76, so its flags sit at 80 and its
  // masks at 92.
  for (int i = 0; i < 11; ++i) Put32(out, 0);              // reserved
  Put32(out, 32);                                          // pixel format size
  Put32(out, kRgb | kAlphaPixels);
  Put32(out, 0);  // no FourCC
  Put32(out, 32);
  Put32(out, 0x00FF0000);
  Put32(out, 0x0000FF00);
  Put32(out, 0x000000FF);
  Put32(out, 0xFF000000);
  Put32(out, kTextureCaps);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // caps 2..4, reserved
  // 0xFF102030 goes out as 30 20 10 FF, which the masks read back as alpha FF, red 10.
  for (std::uint32_t p : image.Pixels) Put32(out, p);
  return out;
}

}  // namespace gfx
