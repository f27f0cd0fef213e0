// Texture sizes: what the decoders accept, and pictures whose headers claim more than the limits,
// which must be refused from the header before anything is decoded or allocated.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "formats/texture/texture_file.h"
#include "gfx/texture_builders.h"

namespace {

using gfx::TextureError;
using test::PngChunk;
using test::Put16;
using test::Put32;
using test::PutBe32;

std::string Zlib(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                      static_cast<uLong>(raw.size()), 9),
            Z_OK);
  out.resize(size);
  return out;
}

std::string Png(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, int interlace,
                const std::string& zlib) {
  std::string header;
  PutBe32(header, width);
  PutBe32(header, height);
  header += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, static_cast<char>(interlace)};
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", zlib) + PngChunk("IEND", "");
}

// The colour of pixel (x, y) in the interlaced picture, as 8-bit R, G, B, A.
std::uint32_t Rgba8(std::uint32_t x, std::uint32_t y) {
  return (x * 7 + y) % 256 << 24 | (y * 3) % 256 << 16 | (x ^ y) % 256 << 8 | (255 - x % 200);
}

// A 16-bit RGBA PNG in Adam7 order: seven passes of rows, each with its filter byte (0, none).
std::string InterlacedRgba16(std::uint32_t width, std::uint32_t height) {
  struct Pass {
    std::uint32_t x0, y0, dx, dy;
  };
  constexpr Pass kPasses[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string raw;
  for (const Pass& p : kPasses) {
    if (p.x0 >= width || p.y0 >= height) continue;
    for (std::uint32_t y = p.y0; y < height; y += p.dy) {
      raw.push_back(0);
      for (std::uint32_t x = p.x0; x < width; x += p.dx) {
        const std::uint32_t c = Rgba8(x, y);
        // 16-bit samples, big-endian; the low byte differs so that only the high byte may decide.
        for (int shift : {24, 16, 8, 0}) raw += {static_cast<char>(c >> shift), static_cast<char>(0x5A)};
      }
    }
  }
  return Png(width, height, 16, 6, 1, Zlib(raw));
}

TEST(GfxTextureSize, SixteenBitInterlacedPngDecodes) {
  for (const auto& [width, height] : {std::pair{640u, 480u}, std::pair{3u, 5u}, std::pair{1u, 1u}}) {
    const gfx::TextureResult result = gfx::DecodeTexture(InterlacedRgba16(width, height));
    const gfx::Image* image = std::get_if<gfx::Image>(&result);
    ASSERT_NE(image, nullptr) << width << "x" << height << ": "
                              << gfx::TextureErrorText(std::get<TextureError>(result));
    ASSERT_EQ(image->Width, static_cast<int>(width));
    ASSERT_EQ(image->Height, static_cast<int>(height));
    for (std::uint32_t y = 0; y < height; y += 7)
      for (std::uint32_t x = 0; x < width; x += 5) {
        const std::uint32_t c = Rgba8(x, y);
        ASSERT_EQ(image->At(static_cast<int>(x), static_cast<int>(y)), (c & 0xFF) << 24 | c >> 8) << x << "," << y;
      }
  }
}

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string DdsHeader(std::uint32_t width, std::uint32_t height) {
  std::string s = "DDS ";
  Put32(s, 124);
  Put32(s, 0x100F);  // caps, height, width, pitch, pixel format
  Put32(s, height);
  Put32(s, width);
  s.resize(80);
  Put32(s, 0x41);  // RGB with alpha
  Put32(s, 0);
  for (std::uint32_t v : {32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) Put32(s, v);
  s.resize(128);
  return s;
}

std::string BmpHeader(std::uint32_t width, std::uint32_t height) {
  std::string s = "BM";
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 54);  // pixel data offset
  Put32(s, 40);
  Put32(s, width);
  Put32(s, height);
  Put16(s, 1);
  Put16(s, 32);
  s.resize(54);
  return s + std::string(64, '\0');
}

std::string TgaHeader(std::uint32_t width, std::uint32_t height) {
  std::string s(12, '\0');
  s[2] = 2;  // uncompressed true colour
  Put16(s, width);
  Put16(s, height);
  s += {32, 8};
  return s + std::string(64, '\0');
}

std::string JpegHeader(std::uint32_t width, std::uint32_t height) {
  std::string s = "\xFF\xD8\xFF\xC0";
  s += {0, 11, 8, static_cast<char>(height >> 8), static_cast<char>(height), static_cast<char>(width >> 8),
        static_cast<char>(width), 1, 1, 0x11, 0};
  return s + "\xFF\xD9";
}

// A picture of more than 4096 x 4096 pixels (64 MB decoded) is refused from its header, whatever its
// sides, in every format: a 212 KB PNG that inflates to an 8192 x 8192 picture costs nothing.
TEST(GfxTextureSize, PicturesBeyondThePixelLimitAreRefusedFromTheirHeaders) {
  ASSERT_EQ(gfx::kMaxTexturePixels, 4096u * 4096u);
  const std::string tinyZlib = Zlib(std::string(64, '\0'));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"PNG 8192 x 8192", Png(8192, 8192, 8, 6, 0, tinyZlib)},
      {"PNG 4096 x 4097", Png(4096, 4097, 8, 6, 0, tinyZlib)},
      {"PNG 8192 x 2049", Png(8192, 2049, 8, 2, 1, tinyZlib)},
      {"DDS 8192 x 8192", DdsHeader(8192, 8192)},
      {"DDS 4097 x 4096", DdsHeader(4097, 4096)},
      {"BMP 8192 x 8192", BmpHeader(8192, 8192)},
      {"TGA 8192 x 4096", TgaHeader(8192, 4096)},
      {"JPEG 8192 x 8192", JpegHeader(8192, 8192)},
  };
  const long before = PeakResidentKilobytes();
  for (const Case& c : cases) {
    const gfx::TextureResult result = gfx::DecodeTexture(c.bytes);
    ASSERT_TRUE(std::holds_alternative<TextureError>(result)) << c.name;
    EXPECT_EQ(std::get<TextureError>(result), TextureError::TooLarge) << c.name;
  }
  EXPECT_LT(PeakResidentKilobytes() - before, 16L * 1024);
}

// The largest picture allowed, an all-black PNG of a few kilobytes, decodes within a bounded amount
// of memory: the picture, the inflated rows and the decoder's copy, never the 256 MB of 8192 x 8192.
TEST(GfxTextureSize, LargestAllowedPngDecodesInBoundedMemory) {
  constexpr std::uint32_t kSide = 4096;
  const std::string png = Png(kSide, kSide, 8, 6, 0, Zlib(std::string(std::size_t{kSide} * (kSide * 4 + 1), '\0')));
  ASSERT_LT(png.size(), 256u * 1024);
  const long before = PeakResidentKilobytes();
  {
    const gfx::TextureResult result = gfx::DecodeTexture(png);
    const gfx::Image* image = std::get_if<gfx::Image>(&result);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->At(kSide - 1, kSide - 1), 0u);
  }
  EXPECT_LT(PeakResidentKilobytes() - before, 320L * 1024);
}

}  // namespace
