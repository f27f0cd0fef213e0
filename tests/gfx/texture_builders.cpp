/*
 * Builds texture files byte by byte for the decoder's tests and checks what DecodeTexture returns.
 * Little-endian and big-endian writers append integers to a std::string. The DDS, BMP, TGA and PNG
 * makers write a header from a spec struct and then append the pixel data. The block and zlib
 * helpers pack DXT indices and stored deflate data, with zlib supplying crc32 and adler32.
 * stb_image_write produces the sample PNG and JPEG through the Append callback. ExpectDecodes
 * compares chosen pixels using ChannelDistance.
 */
#include "gfx/texture_builders.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <variant>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace test {

using gfx::DecodeTexture;
using gfx::Image;
using gfx::TextureError;
using gfx::TextureResult;

namespace {

// Returns the largest absolute difference over the four 8-bit channels, e.g. 0xFF102030 against
// 0xFF122030 gives 2.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, std::abs(ca - cb));
  }
  return worst;
}

// Write callback for stb_image_write; context must point to the std::string that collects the
// file.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Turns 0xAARRGGBB values into R, G, B, A bytes for a 4-component stb write, e.g. 0x80FF0000
// becomes FF 00 00 80.
std::vector<unsigned char> Rgba(const std::vector<std::uint32_t>& argb) {
  std::vector<unsigned char> out;
  for (std::uint32_t p : argb)
    for (int shift : {16, 8, 0, 24}) out.push_back(static_cast<unsigned char>(p >> shift));
  return out;
}

// Two hex digits per byte; a trailing odd digit is skipped by the i + 1 bound, and std::stoi
// throws on a non-hex pair.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

}  // namespace

// Writes the low byte first and only the given count of bytes, so v = 0x123456 with bytes = 3
// gives 56 34 12.
void PutLe(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint32_t v) { PutLe(s, v, 2); }
void Put32(std::string& s, std::uint32_t v) { PutLe(s, v, 4); }
// High byte first, the order PNG lengths, CRCs and the zlib Adler-32 trailer use.
void PutBe32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Each value is truncated to one char, so only 0..255 keeps its meaning.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

std::optional<TextureError> ErrorOf(const TextureResult& result) {
  // Gives a copy of the error, or nullopt when the result holds an Image.
  if (const auto* error = std::get_if<TextureError>(&result)) return *error;
  return std::nullopt;
}

// Decodes and checks the size and the given pixels, each channel within tolerance.
void ExpectDecodes(const std::string& bytes, int width, int height, const std::vector<Texel>& texels,
                   int tolerance) {
  const TextureResult result = DecodeTexture(bytes);
  const Image* image = std::get_if<Image>(&result);
  // The streamed message is evaluated only when the assertion fails; the ASSERTs stop the test
  // before At is reached on a wrong size.
  ASSERT_NE(image, nullptr) << gfx::TextureErrorText(std::get<TextureError>(result));
  ASSERT_EQ(image->Width, width);
  ASSERT_EQ(image->Height, height);
  // Multiplies in size_t so a large width times height does not overflow int.
  ASSERT_EQ(image->Pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
  // Only the listed texels are compared; with the default tolerance of 0 they must match exactly.
  for (const Texel& t : texels)
    EXPECT_LE(ChannelDistance(image->At(t.X, t.Y), t.Argb), tolerance)
        << "pixel (" << t.X << "," << t.Y << ") is " << std::hex << image->At(t.X, t.Y) << ", expected "
        << t.Argb;
}

std::string MakeDds(const DdsHeader& h, const std::string& data) {
  std::string s = "DDS ";
  // The layout is fixed at 124 bytes after the magic whatever h.Size says: 7 fields, 11 reserved,
  // an 8-field pixel format and 5 caps fields make 31 dwords.
  Put32(s, h.Size);
  Put32(s, h.Flags);
  Put32(s, h.Height);
  Put32(s, h.Width);
  Put32(s, h.Pitch);
  Put32(s, h.Depth);
  Put32(s, h.MipCount);
  for (int i = 0; i < 11; ++i) Put32(s, 0);
  // The pixel format's own size is always 32.
  Put32(s, 32);
  Put32(s, h.PfFlags);
  // Setting Dx10Format overrides any FourCc in the header.
  Put32(s, h.Dx10Format != 0 ? FourCc("DX10") : h.FourCc);
  Put32(s, h.BitCount);
  Put32(s, h.R);
  Put32(s, h.G);
  Put32(s, h.B);
  Put32(s, h.A);
  Put32(s, 0x1000);  // caps: texture
  Put32(s, h.Caps2);
  for (int i = 0; i < 3; ++i) Put32(s, 0);
  // The DX10 extension adds 5 dwords, 20 bytes, before the data.
  if (h.Dx10Format != 0) {
    Put32(s, h.Dx10Format);
    Put32(s, h.Dx10Dimension);
    Put32(s, h.Dx10Misc);
    Put32(s, h.Dx10ArraySize);
    Put32(s, 0);
  }
  return s + data;
}

DdsHeader MaskHeader(std::uint32_t flags, std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                     std::uint32_t a) {
  // Only the pixel format fields change; size stays the 4x4 default and PfFlags replaces
  // kPfFourCc.
  DdsHeader h;
  h.PfFlags = flags;
  h.BitCount = bits;
  h.R = r, h.G = g, h.B = b, h.A = a;
  return h;
}

// With these masks a raw value given as 0xAARRGGBB is stored exactly as the decoder reads it.
const DdsHeader kA8R8G8B8 = MaskHeader(kPfRgb | kPfAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);

// A 2x2 image of pixels written with the header's bit count.
std::string MaskedDds(DdsHeader h, const std::array<std::uint32_t, 4>& raw) {
  // Forces 2x2, so the four raw values fill rows top to bottom, left to right.
  h.Width = h.Height = 2;
  std::string data;
  // BitCount 16 writes two bytes per value, 8 bytes of data in all.
  for (std::uint32_t v : raw) PutLe(data, v, static_cast<int>(h.BitCount / 8));
  return MakeDds(h, data);
}

// Formats named by a number still need the bit count for MaskedDds, which the decoder does not read.
DdsHeader WithBits(DdsHeader h, std::uint32_t bits) {
  h.BitCount = bits;
  return h;
}

// PfFlags stays kPfFourCc from the defaults.
DdsHeader FourCcHeader(std::uint32_t fourCc, std::uint32_t width, std::uint32_t height) {
  DdsHeader h;
  h.FourCc = fourCc;
  h.Width = width;
  h.Height = height;
  return h;
}

// A non-zero format makes MakeDds write the DX10 FourCC and extension, with dimension 3 and array
// size 1 by default.
DdsHeader Dx10Header(std::uint32_t format) {
  DdsHeader h;
  h.Dx10Format = format;
  return h;
}

// DXT blocks built by hand. Colour endpoints are R5G6B5; texel i of a block is row i / 4, column i % 4.
std::string ColourBlock(std::uint32_t c0, std::uint32_t c1, const std::array<int, 16>& index) {
  std::string s;
  Put16(s, c0);
  Put16(s, c1);
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(index[static_cast<size_t>(i)]) << (2 * i);
  Put32(s, bits);
  return s;
}
// Equal endpoints and every index 0, so each texel takes c.
std::string SolidColourBlock(std::uint32_t c) { return ColourBlock(c, c, {}); }

// Two 4-bit alphas per byte with the even texel in the low nibble, e.g. 15 then 1 gives 0x1F;
// values must stay within 0..15.
std::string ExplicitAlphaBlock(const std::array<int, 16>& alpha4) {
  std::string s;
  for (int i = 0; i < 16; i += 2)
    s.push_back(static_cast<char>(alpha4[static_cast<size_t>(i)] | alpha4[static_cast<size_t>(i) + 1] << 4));
  return s;
}

// Produces 8 bytes: the two endpoint bytes, then 48 bits of 3-bit indices (0..7), texel 0 lowest.
std::string InterpolatedAlphaBlock(int a0, int a1, const std::array<int, 16>& index) {
  std::string s = Bytes({a0, a1});
  std::uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint64_t>(index[static_cast<size_t>(i)]) << (3 * i);
  // Six bytes carry exactly the 16 x 3 = 48 index bits.
  for (int i = 0; i < 6; ++i) s.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  return s;
}

// Values are the raw pixel values of the rows from top to bottom: palette indices, or the
// little-endian pixel in Bits / 8 bytes.
std::string MakeBmp(const BmpSpec& b, const std::vector<std::uint32_t>& topDown) {
  // The info header is built first so the file header can derive its offsets from its size.
  std::string header;
  Put32(header, b.HeaderSize);
  Put32(header, static_cast<std::uint32_t>(b.Width));
  Put32(header, static_cast<std::uint32_t>(b.Height));
  Put16(header, 1);
  Put16(header, static_cast<std::uint32_t>(b.Bits));
  Put32(header, b.Compression);
  // Image size 0, then 2835 pixels per metre on each axis and the palette count.
  Put32(header, 0);
  Put32(header, 2835);
  Put32(header, 2835);
  Put32(header, static_cast<std::uint32_t>(b.Palette.size()));
  Put32(header, 0);
  // The 40 bytes written so far plus four masks make 56; resize zero-fills up to HeaderSize, e.g.
  // 52 bytes for 108.
  if (b.HeaderSize >= 108) {
    for (std::uint32_t m : b.Masks) Put32(header, m);
    header.resize(b.HeaderSize, '\0');
  } else if (b.Compression == 3) {
    for (int i = 0; i < 3; ++i) Put32(header, b.Masks[static_cast<size_t>(i)]);
  }
  // Each entry takes 4 bytes, so 0xRRGGBB is stored as B, G, R, 0.
  for (std::uint32_t c : b.Palette) Put32(header, c & 0xFFFFFF);

  const int rows = std::abs(b.Height);
  // Rounds bits up to whole bytes: width 3 at 24 bits gives 9, padded to 12 below.
  const size_t rowBytes = (static_cast<size_t>(b.Width) * static_cast<size_t>(b.Bits) + 7) / 8;
  std::string pixels;
  for (int r = 0; r < rows; ++r) {
    // A positive height stores the bottom row first, so file row 0 takes the last top-down row.
    const int source = b.Height > 0 ? rows - 1 - r : r;
    std::string row;
    for (int x = 0; x < b.Width; ++x) {
      const std::uint32_t value = topDown[static_cast<size_t>(source * b.Width + x)];
      if (b.Bits >= 8) {
        PutLe(row, value, b.Bits / 8);
        continue;
      }
      // Bits 1, x = 3 gives bit 3 and a shift of 8 - 1 - 3 = 4; Bits 4, x = 1 lands in the low
      // nibble.
      const int bit = x * b.Bits;  // packed with the leftmost pixel in the high bits
      if (bit % 8 == 0) row.push_back('\0');
      row.back() = static_cast<char>(static_cast<std::uint32_t>(row.back()) | value << (8 - b.Bits - bit % 8));
    }
    pixels += row;
    // Each row is padded to a multiple of 4 bytes.
    pixels.append((4 - rowBytes % 4) % 4, '\0');
  }
  std::string file = "BM";
  // The 14-byte file header counts in both the file size and the pixel data offset.
  Put32(file, static_cast<std::uint32_t>(14 + header.size() + pixels.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + header.size()));
  return file + header + pixels;
}

BmpSpec Bmp(int width, int height, int bits) {
  BmpSpec b;
  b.Width = width;
  b.Height = height;
  b.Bits = bits;
  return b;
}

// 32-bit with bit fields in a V4 header, stored as R, G, B, A from the top byte down.
BmpSpec BitFieldBmp32() {
  // With these masks a stored 32-bit value reads as 0xRRGGBBAA, and HeaderSize 108 puts them
  // inside the header.
  BmpSpec b = Bmp(2, 2, 32);
  b.HeaderSize = 108;
  b.Compression = 3;
  b.Masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  return b;
}

BmpSpec PaletteBmp() {
  // Pixel values are palette indices 0..4 into the five entries.
  BmpSpec b = Bmp(3, 2, 8);
  b.Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  return b;
}

// MakeBmp writes these little-endian in 3 bytes, giving B, G, R order on disk.
const std::vector<std::uint32_t> kRgb3x2 = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456};

// Data is the pixel data exactly as stored (rows bottom to top unless the descriptor says otherwise).
std::string MakeTga(const TgaSpec& t, const std::string& data) {
  // The header is 18 bytes: id length, map type, image type, map origin and length, entry size, x
  // and y origin, width, height, bits and descriptor.
  std::string s;
  // The id length is one byte, so only an Id up to 255 bytes matches its header.
  s.push_back(static_cast<char>(t.Id.size()));
  s.push_back(t.Palette.empty() ? 0 : 1);
  s.push_back(static_cast<char>(t.ImageType));
  Put16(s, 0);
  Put16(s, static_cast<std::uint32_t>(t.Palette.size()));
  // Colour-map entries are always written 24 bits wide.
  s.push_back(t.Palette.empty() ? 0 : 24);
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, static_cast<std::uint32_t>(t.Width));
  Put16(s, static_cast<std::uint32_t>(t.Height));
  s.push_back(static_cast<char>(t.Bits));
  s.push_back(static_cast<char>(t.Descriptor));
  s += t.Id;
  // Each entry is 3 bytes, 0xRRGGBB stored as B, G, R.
  for (std::uint32_t c : t.Palette) PutLe(s, c, 3);
  return s + data;
}

std::string Pixels(int bytesEach, std::initializer_list<std::uint32_t> values) {
  std::string s;
  // Each value is written little-endian in bytesEach bytes, e.g. 3 for 24-bit TGA pixels.
  for (std::uint32_t v : values) PutLe(s, v, bytesEach);
  return s;
}

TgaSpec Tga(int type, int width, int height, int bits, int descriptor) {
  TgaSpec t;
  t.ImageType = type;
  t.Width = width;
  t.Height = height;
  t.Bits = bits;
  t.Descriptor = descriptor;
  return t;
}

TgaSpec MappedTga() {
  // 2x2 with 8-bit indices 0..2 into the three entries.
  TgaSpec t = Tga(1, 2, 2, 8);
  t.Palette = {0xFF0000, 0x00FF00, 0x0000FF};
  return t;
}

std::string PngChunk(const char* type, const std::string& data) {
  std::string s;
  // The length counts the data only, while the CRC covers the type and the data.
  PutBe32(s, static_cast<std::uint32_t>(data.size()));
  const std::string checked = type + data;
  s += checked;
  PutBe32(s, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(checked.data()),
                                              static_cast<uInt>(checked.size()))));
  return s;
}

// An 8-bit PNG of the colour type with the chunks given between IHDR and IDAT.
std::string MakePng(std::uint32_t width, std::uint32_t height, int colourType, const std::string& chunks,
                    const std::string& zlib) {
  std::string header;
  PutBe32(header, width);
  PutBe32(header, height);
  // IHDR holds 13 bytes: width, height, bit depth 8, colour type, then compression, filter and
  // interlace all 0.
  header += Bytes({8, colourType, 0, 0, 0});
  // The 8-byte signature, then IHDR, the extra chunks, one IDAT and an empty IEND.
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + chunks + PngChunk("IDAT", zlib) + PngChunk("IEND", "");
}

std::string PngIdat(const std::string& zlib, std::uint32_t width, std::uint32_t height) {
  // Colour type 6 is RGBA; the stream must hold each row as a filter byte plus 4 bytes per pixel.
  return MakePng(width, height, 6, "", zlib);
}

// A zlib stream holding the bytes in one stored block.
std::string StoredZlib(const std::string& bytes) {
  // Header 0x78 0x01 passes the zlib check (0x7801 is a multiple of 31); 0x01 marks one final
  // stored block.
  std::string s = Bytes({0x78, 0x01, 0x01});
  Put16(s, static_cast<std::uint32_t>(bytes.size()));
  // LEN and its complement NLEN; a stored block holds at most 65535 bytes.
  Put16(s, static_cast<std::uint32_t>(~bytes.size() & 0xFFFF));
  s += bytes;
  // The Adler-32 of the uncompressed bytes, started at 1 and stored big-endian.
  PutBe32(s, static_cast<std::uint32_t>(adler32(1, reinterpret_cast<const Bytef*>(bytes.data()),
                                                static_cast<uInt>(bytes.size()))));
  return s;
}

std::string SamplePng() {
  const auto rgba = Rgba({0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x40FFFFFF, 0xFF123456, 0x01000000});
  std::string png;
  // Stride 12 is 3 pixels times 4 bytes; stb returns non-zero on success.
  EXPECT_TRUE(stbi_write_png_to_func(Append, &png, 3, 2, 4, rgba.data(), 12));
  return png;
}

// Four 8x8 quadrants of flat colour, so that the compression leaves the quadrants' middles close.
std::string SampleJpeg() {
  // Red top left, green top right, blue bottom left, white bottom right, all fully opaque.
  std::vector<std::uint32_t> argb(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      argb[static_cast<size_t>(y * 16 + x)] =
          y < 8 ? (x < 8 ? 0xFFFF0000 : 0xFF00FF00) : (x < 8 ? 0xFF0000FF : 0xFFFFFFFF);
  const auto rgba = Rgba(argb);
  std::string jpeg;
  // Quality 100 keeps the blocks near their flat colours.
  EXPECT_TRUE(stbi_write_jpg_to_func(Append, &jpeg, 16, 16, 4, rgba.data(), 100));
  return jpeg;
}

// Files from libjpeg-turbo, for the JPEG features stb_image_write does not produce.
// 32x16, progressive, 2x2 chroma subsampling: 8x8 squares red, green, red, green over blue, white, blue, white.
const std::string kProgressiveJpeg = FromHex(
    "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a070706"
    "080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffdb004301030404050405"
    "09050509140d0b0d141414141414141414141414141414141414141414141414141414141414141414141414141414141414"
    "1414141414141414ffc20011080010002003012200021101031101ffc4001600010101000000000000000000000000000708"
    "09ffc4001501010100000000000000000000000000000001ffda000c03010002100310000001396397b4b52106397b4b4fff"
    "c40014100100000000000000000000000000000030ffda00080101000105020fffc4001d1100010207000000000000000000"
    "00000012111300040616216272ffda0008010301013f01ac266f4630d345b290f28831584cde8c61a68b6521e51063ffc400"
    "1d110001020700000000000000000000000012061100131524314262ffda0008010201013f01532169d26e488b56c3750a64"
    "2d3a4dc9116ad86ea3ffc40014100100000000000000000000000000000030ffda0008010100063f020fffc4001410010000"
    "0000000000000000000000000030ffda0008010100013f210fffda000c03010002000300000010d75fffc400191100010500"
    "00000000000000000000000011214191a1b1ffda0008010301013f10ddfae902582eefd74812c17fffc40017110100030000"
    "0000000000000000000000110081d1ffda0008010201013f10c20adab3082b6acfffc4001410010000000000000000000000"
    "0000000030ffda0008010100013f100fffd9");
// 16x16 with a restart marker after every MCU: 8x8 squares red, green over blue, white.
const std::string kRestartJpeg = FromHex(
    "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a070706"
    "080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffdb004301030404050405"
    "09050509140d0b0d141414141414141414141414141414141414141414141414141414141414141414141414141414141414"
    "1414141414141414ffc00011080010001003011100021101031101ffc4001f00000105010101010101000000000000000001"
    "02030405060708090a0bffc400b5100002010303020403050504040000017d01020300041105122131410613516107227114"
    "328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a53545556"
    "5758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5"
    "b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffc4001f010003"
    "0101010101010101010000000000000102030405060708090a0bffc400b51100020102040403040705040400010277000102"
    "031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a35"
    "363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495"
    "969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9ea"
    "f2f3f4f5f6f7f8f9faffdd00040001ffda000c03010002110311003f00f9d2bf0c3fd533ffd0eeebf87cff00388fffd1fcf7"
    "aff54cf873ffd2fd53a00fffd9");

}  // namespace test
