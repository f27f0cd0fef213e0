#pragma once
// Texture files built byte by byte for the decoder's tests: DDS, BMP, TGA and PNG files from their
// fields, PNG and JPEG samples written by stb_image_write, and the checks on a decoded image.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "formats/texture/texture_file.h"

namespace test {

// ---------------------------------------------------------------------------------------------
// Bytes and checks

void PutLe(std::string& s, std::uint32_t v, int bytes);
void Put16(std::string& s, std::uint32_t v);
void Put32(std::string& s, std::uint32_t v);
void PutBe32(std::string& s, std::uint32_t v);
std::string Bytes(std::initializer_list<int> values);

std::optional<gfx::TextureError> ErrorOf(const gfx::TextureResult& result);

struct Texel {
  int X, Y;
  std::uint32_t Argb;
};

// Decodes and checks the size and the given pixels, each channel within tolerance.
void ExpectDecodes(const std::string& bytes, int width, int height, const std::vector<Texel>& texels,
                   int tolerance = 0);

// A copy of a value with one change.
template <typename T>
T With(T value, void (*change)(T&)) {
  change(value);
  return value;
}

// ---------------------------------------------------------------------------------------------
// DDS files

constexpr std::uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCc = 0x4, kPfPalette8 = 0x20,
                        kPfRgb = 0x40, kPfLuminance = 0x20000;

constexpr std::uint32_t FourCc(const char (&s)[5]) {
  return static_cast<std::uint32_t>(s[0]) | static_cast<std::uint32_t>(s[1]) << 8 |
         static_cast<std::uint32_t>(s[2]) << 16 | static_cast<std::uint32_t>(s[3]) << 24;
}

struct DdsHeader {
  std::uint32_t Width = 4, Height = 4;
  std::uint32_t PfFlags = kPfFourCc, FourCc = 0, BitCount = 0, R = 0, G = 0, B = 0, A = 0;
  std::uint32_t Flags = 0x1007, Pitch = 0, Depth = 0, MipCount = 0, Caps2 = 0, Size = 124;
  std::uint32_t Dx10Format = 0;  // non-zero: a DX10 header follows
  std::uint32_t Dx10Dimension = 3, Dx10Misc = 0, Dx10ArraySize = 1;
};

std::string MakeDds(const DdsHeader& h, const std::string& data);
DdsHeader MaskHeader(std::uint32_t flags, std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                     std::uint32_t a);
extern const DdsHeader kA8R8G8B8;
// A 2x2 image of pixels written with the header's bit count.
std::string MaskedDds(DdsHeader h, const std::array<std::uint32_t, 4>& raw);
// Formats named by a number still need the bit count for MaskedDds, which the decoder does not read.
DdsHeader WithBits(DdsHeader h, std::uint32_t bits);
DdsHeader FourCcHeader(std::uint32_t fourCc, std::uint32_t width = 4, std::uint32_t height = 4);
DdsHeader Dx10Header(std::uint32_t format);

// DXT blocks built by hand. Colour endpoints are R5G6B5; texel i of a block is row i / 4, column i % 4.
std::string ColourBlock(std::uint32_t c0, std::uint32_t c1, const std::array<int, 16>& index);
std::string SolidColourBlock(std::uint32_t c);
std::string ExplicitAlphaBlock(const std::array<int, 16>& alpha4);
std::string InterpolatedAlphaBlock(int a0, int a1, const std::array<int, 16>& index);

constexpr std::uint32_t kRed565 = 0xF800, kGreen565 = 0x07E0, kBlue565 = 0x001F, kWhite565 = 0xFFFF;

// ---------------------------------------------------------------------------------------------
// BMP files

struct BmpSpec {
  int Width = 2, Height = 2;  // a negative height stores rows top to bottom
  int Bits = 24;
  std::uint32_t HeaderSize = 40, Compression = 0;
  std::array<std::uint32_t, 4> Masks{};  // R, G, B, A for bit-field files
  std::vector<std::uint32_t> Palette;    // 0x00RRGGBB
};

// Values are the raw pixel values of the rows from top to bottom: palette indices, or the
// little-endian pixel in Bits / 8 bytes.
std::string MakeBmp(const BmpSpec& b, const std::vector<std::uint32_t>& topDown);
BmpSpec Bmp(int width, int height, int bits);
// 32-bit with bit fields in a V4 header, stored as R, G, B, A from the top byte down.
BmpSpec BitFieldBmp32();
BmpSpec PaletteBmp();

// Six 24-bit pixels for a 3x2 image: red, green, blue over white, black, 0x123456.
extern const std::vector<std::uint32_t> kRgb3x2;

// ---------------------------------------------------------------------------------------------
// TGA files

struct TgaSpec {
  int ImageType = 2;
  int Width = 2, Height = 2, Bits = 24;
  int Descriptor = 0;  // 0x20: rows stored top to bottom
  std::vector<std::uint32_t> Palette;  // 24-bit entries for colour-mapped files
  std::string Id;
};

// Data is the pixel data exactly as stored (rows bottom to top unless the descriptor says otherwise).
std::string MakeTga(const TgaSpec& t, const std::string& data);
std::string Pixels(int bytesEach, std::initializer_list<std::uint32_t> values);
TgaSpec Tga(int type, int width, int height, int bits, int descriptor = 0);
TgaSpec MappedTga();

// ---------------------------------------------------------------------------------------------
// PNG and JPEG files

std::string PngChunk(const char* type, const std::string& data);
// An 8-bit PNG of the colour type with the chunks given between IHDR and IDAT.
std::string MakePng(std::uint32_t width, std::uint32_t height, int colourType, const std::string& chunks,
                    const std::string& zlib);
std::string PngIdat(const std::string& zlib, std::uint32_t width, std::uint32_t height);
// A zlib stream holding the bytes in one stored block.
std::string StoredZlib(const std::string& bytes);

// A 3x2 PNG with alpha, written by stb_image_write.
std::string SamplePng();
// Four 8x8 quadrants of flat colour, so that the compression leaves the quadrants' middles close.
std::string SampleJpeg();

// Files from libjpeg-turbo, for the JPEG features stb_image_write does not produce.
// 32x16, progressive, 2x2 chroma subsampling: 8x8 squares red, green, red, green over blue, white, blue, white.
extern const std::string kProgressiveJpeg;
// 16x16 with a restart marker after every MCU: 8x8 squares red, green over blue, white.
extern const std::string kRestartJpeg;

}  // namespace test
