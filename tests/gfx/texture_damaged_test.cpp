/*
 * Feeds damaged, cut-off, randomly changed and overlarge texture files to gfx::DecodeTexture and
 * checks that each is refused with the expected TextureError, or decoded with sane sizes. Small
 * helpers copy a valid file from the test builders and then cut, overwrite or erase its bytes. A
 * table of DamagedCase entries pairs each damaged file with its error. SampleFiles gives one valid
 * file of each kind for the cut-off and random-change loops. A hand-made deflate stream checks
 * that a PNG whose data would inflate far past its picture is decoded within a fixed memory
 * budget.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/texture/texture_file.h"
#include "gfx/texture_builders.h"

// Damaged and hostile files: each damage gives its named error, and nothing crashes or misreports.
namespace {

using gfx::DecodeTexture;
using gfx::Image;
using gfx::TextureError;
using gfx::TextureResult;
using namespace test;

// Returns a copy that is n bytes shorter; n must not exceed s.size(), or the subtraction wraps to
// a huge size.
std::string DropLast(std::string s, size_t n = 1) {
  s.resize(s.size() - n);
  return s;
}

// Returns a copy with one byte replaced; at must lie inside s, and the char cast keeps only the
// low 8 bits, so callers pass 9000 >> 8 = 35 and 9000 & 0xFF = 40 for a two-byte field.
std::string WithByte(std::string s, size_t at, int value) {
  s[at] = static_cast<char>(value);
  return s;
}

// Writes the least significant byte first, as DDS and BMP store their fields, so 100000 (0x186A0)
// becomes A0 86 01 00 at at..at+3, which must all lie inside s.
std::string WithLe32(std::string s, size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return s;
}

// Writes the most significant byte first, as PNG stores its fields, so 100000 becomes 00 01 86 A0.
std::string WithBe32(std::string s, size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
  return s;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(random() & 0xFF);
  return s;
}

// Valid uncompressed DDS from four 32-bit pixels; the DDS damage cases and the sample list start
// from it.
std::string A8R8G8B8Dds() { return MaskedDds(kA8R8G8B8, {0x80FF4020, 0, 0xFF123456, 0x7F0000FF}); }
// Valid DXT5 DDS of one block: an alpha block followed by a colour block, so dropping its last
// byte leaves the block incomplete.
std::string Dxt5Dds() {
  return MakeDds(FourCcHeader(FourCc("DXT5")), InterpolatedAlphaBlock(255, 0, {}) + SolidColourBlock(kRed565));
}


// Offsets of fields in a DDS file.
constexpr size_t kDdsHeight = 12, kDdsWidth = 16;
// Offsets of fields in a BMP file with a 40-byte header.
constexpr size_t kBmpDataOffset = 10, kBmpHeaderSize = 14, kBmpWidth = 18, kBmpHeight = 22, kBmpCompression = 30;


// std::string::erase clips count at the end of the string, but at must not be past the end.
std::string WithoutBytes(std::string s, size_t at, size_t count) {
  s.erase(at, count);
  return s;
}

// The sample JPEG with the second half of its one scan's data removed.
std::string JpegWithHalfItsScanData() {
  const std::string jpeg = SampleJpeg();
  const size_t sos = jpeg.find("\xFF\xDA");
  // The two bytes after the marker are the big-endian segment length, which counts itself, so sos
  // + 2 + length is the first byte of entropy-coded data; a length of 12 puts it at sos + 14.
  const size_t data = sos + 2 + (static_cast<size_t>(static_cast<unsigned char>(jpeg[sos + 2])) << 8 |
                                 static_cast<unsigned char>(jpeg[sos + 3]));
  const size_t end = jpeg.size() - 2;  // the end-of-image marker
  // Removes the second half of the scan data and keeps the end marker: with 101 data bytes, 50 are
  // erased from data + 50, leaving 51.
  return WithoutBytes(jpeg, data + (end - data) / 2, (end - data) / 2);
}

// Name labels failures through SCOPED_TRACE; Expected is compared only where a case must be
// refused.
struct DamagedCase {
  const char* Name;
  std::string File;
  TextureError Expected;
};

TEST(GfxTextureDamaged, EachDamageGivesItsError) {
  // 3x2 at 24 bits, so each 9-byte row carries padding; the BMP cases overwrite fields of this
  // file at the offsets above.
  const std::string bmp = MakeBmp(Bmp(3, 2, 24), kRgb3x2);
  const std::string png = SamplePng();
  const std::string tga = MakeTga(Tga(2, 2, 2, 24), Pixels(3, {1, 2, 3, 4}));
  const std::string jpeg = SampleJpeg();
  // Offsets from the markers: the frame header's height and width, the first Huffman table's code
  // counts, the first scan component's table selectors.
  const size_t sof = jpeg.find("\xFF\xC0"), dht = jpeg.find("\xFF\xC4"), sos = jpeg.find("\xFF\xDA");
  // Replaces the 16 code counts of the first Huffman table with 255 each, 4080 codes in all, far
  // more than a JPEG table may define.
  std::string manyCodes = jpeg;
  manyCodes.replace(dht + 5, 16, 16, '\xFF');
  // Each file differs from a valid one by a single kind of damage, so its error can come only from
  // that damage; the 5x3 DXT1 case, for one, needs two blocks across (5 / 4 rounded up) and one
  // down but carries only one block, so it must be Truncated. A side of 0 is reported as TooLarge,
  // like a side beyond the limit.
  const DamagedCase cases[] = {
      {"empty", "", TextureError::UnknownFormat},
      {"text", "Just some words, not a picture.", TextureError::UnknownFormat},
      {"random bytes", RandomBytes(4096, 7), TextureError::UnknownFormat},

      {"DDS header cut", A8R8G8B8Dds().substr(0, 60), TextureError::Truncated},
      {"DDS pixels cut", DropLast(A8R8G8B8Dds()), TextureError::Truncated},
      {"DDS blocks cut", DropLast(Dxt5Dds()), TextureError::Truncated},
      {"DDS 5x3 DXT1 with one block", MakeDds(FourCcHeader(FourCc("DXT1"), 5, 3), SolidColourBlock(0)),
       TextureError::Truncated},
      {"DDS width 0", WithLe32(A8R8G8B8Dds(), kDdsWidth, 0), TextureError::TooLarge},
      {"DDS width 100000", WithLe32(A8R8G8B8Dds(), kDdsWidth, 100000), TextureError::TooLarge},
      {"DDS height one past the limit", WithLe32(A8R8G8B8Dds(), kDdsHeight, gfx::kMaxTextureSide + 1),
       TextureError::TooLarge},
      {"DDS header size 0", WithLe32(A8R8G8B8Dds(), 4, 0), TextureError::Corrupt},
      {"DDS unknown FourCC", MakeDds(FourCcHeader(FourCc("ATI2")), std::string(16, '\0')),
       TextureError::UnsupportedFormat},
      {"DDS cube map", MakeDds(With<DdsHeader>(FourCcHeader(FourCc("DXT1")), [](DdsHeader& h) { h.Caps2 = 0xFE00; }),
                               std::string(48, '\0')),
       TextureError::UnsupportedFormat},
      {"DDS volume", MakeDds(With<DdsHeader>(FourCcHeader(FourCc("DXT1")), [](DdsHeader& h) {
                               // The flags and a depth of 4 are set along with Caps2, so the
                               // header is consistent and only the volume itself is left to be
                               // refused.
                               h.Caps2 = 0x200000;
                               h.Flags |= 0x800000;
                               h.Depth = 4;
                             }), std::string(32, '\0')),
       TextureError::UnsupportedFormat},
      {"DDS palette", MaskedDds(MaskHeader(kPfPalette8, 8, 0, 0, 0, 0), {}), TextureError::UnsupportedFormat},
      {"DDS 12-bit pixels", MakeDds(MaskHeader(kPfRgb, 12, 0xF00, 0xF0, 0xF, 0), std::string(64, '\0')),
       TextureError::UnsupportedFormat},
      {"DDS mask with a gap", MaskedDds(MaskHeader(kPfRgb, 16, 0xF00F, 0x00F0, 0x0F00, 0), {}),
       TextureError::UnsupportedFormat},
      {"DDS mask wider than the pixel", MaskedDds(MaskHeader(kPfRgb, 16, 0xFF0000, 0xFF00, 0xFF, 0), {}),
       TextureError::UnsupportedFormat},
      {"DDS DX10 BC7", MakeDds(Dx10Header(98), std::string(16, '\0')), TextureError::UnsupportedFormat},
      {"DDS DX10 cube",
       MakeDds(With<DdsHeader>(Dx10Header(71), [](DdsHeader& h) { h.Dx10Misc = 4; }), std::string(48, '\0')),
       TextureError::UnsupportedFormat},
      {"DDS DX10 array", MakeDds(With<DdsHeader>(Dx10Header(71), [](DdsHeader& h) { h.Dx10ArraySize = 2; }),
                                 std::string(16, '\0')),
       TextureError::UnsupportedFormat},
      {"DDS DX10 header cut", MakeDds(Dx10Header(71), "").substr(0, 140), TextureError::Truncated},

      {"BMP header cut", bmp.substr(0, 30), TextureError::Truncated},
      {"BMP pixels cut", DropLast(bmp, 4), TextureError::Truncated},
      {"BMP pixel offset past the end", WithLe32(bmp, kBmpDataOffset, 0x7FFFFFF0), TextureError::Truncated},
      {"BMP width 0", WithLe32(bmp, kBmpWidth, 0), TextureError::TooLarge},
      {"BMP width 100000", WithLe32(bmp, kBmpWidth, 100000), TextureError::TooLarge},
      {"BMP negative width", WithLe32(bmp, kBmpWidth, 0xFFFFFFFD), TextureError::Corrupt},
      {"BMP height INT_MIN", WithLe32(bmp, kBmpHeight, 0x80000000), TextureError::TooLarge},
      {"BMP run-length", WithLe32(bmp, kBmpCompression, 1), TextureError::UnsupportedFormat},
      {"BMP unknown header size", WithLe32(bmp, kBmpHeaderSize, 20), TextureError::UnsupportedFormat},
      {"BMP 8-bit without a palette", MakeBmp(Bmp(4, 1, 8), {0, 0, 0, 0}), TextureError::Corrupt},
      {"BMP 8-bit index past the palette", MakeBmp(PaletteBmp(), {1, 2, 3, 4, 5, 0}), TextureError::Corrupt},
      {"BMP pixel offset inside the header", WithLe32(MakeBmp(PaletteBmp(), {1, 2, 3, 4, 0, 1}), kBmpDataOffset, 20),
       TextureError::Corrupt},

      {"PNG signature cut", png.substr(0, 6), TextureError::Truncated},
      {"PNG without IEND", DropLast(png, 12), TextureError::Truncated},
      {"PNG width 100000", WithBe32(png, 16, 100000), TextureError::TooLarge},
      {"PNG width 0", WithBe32(png, 16, 0), TextureError::TooLarge},
      {"PNG chunk length absurd", WithBe32(png, 33, 0xFFFFFFF0), TextureError::Corrupt},
      {"PNG compressed data damaged", PngIdat(std::string(40, '\x55'), 3, 2), TextureError::Corrupt},

      {"JPEG start only", Bytes({0xFF, 0xD8, 0xFF}), TextureError::Truncated},
      {"JPEG without its end", DropLast(SampleJpeg(), 2), TextureError::Truncated},
      {"JPEG width 9000", WithByte(WithByte(jpeg, sof + 7, 9000 >> 8), sof + 8, 9000 & 0xFF), TextureError::TooLarge},
      {"JPEG height 0", WithByte(WithByte(jpeg, sof + 5, 0), sof + 6, 0), TextureError::TooLarge},
      {"JPEG Huffman table with too many codes", manyCodes, TextureError::Corrupt},
      {"JPEG scan naming a Huffman table never defined", WithByte(jpeg, sos + 6, 0x23), TextureError::Corrupt},
      {"JPEG without a scan", WithoutBytes(jpeg, sos, jpeg.size() - 2 - sos), TextureError::Corrupt},
      {"JPEG arithmetic coding", WithByte(jpeg, sof + 1, 0xC9), TextureError::UnsupportedFormat},
      {"JPEG 12-bit samples", WithByte(jpeg, sof + 4, 12), TextureError::UnsupportedFormat},
      {"JPEG garbage after the start", Bytes({0xFF, 0xD8, 0x12, 0x34, 0x56}), TextureError::Truncated},

      {"TGA pixels cut", DropLast(tga), TextureError::Truncated},
      {"TGA width 9000", WithByte(WithByte(tga, 12, 9000 & 0xFF), 13, 9000 >> 8), TextureError::TooLarge},
      {"TGA run cut", MakeTga(Tga(10, 4, 1, 24), Bytes({0x82, 0, 0, 0})), TextureError::Truncated},
      {"TGA colour map without entries", WithByte(MakeTga(MappedTga(), Bytes({0, 0, 0, 0})), 5, 0),
       TextureError::Corrupt},
  };
  // ASSERT_TRUE leaves the whole test at the first file that decodes, so later cases are not run
  // until it is refused.
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<TextureError> error = ErrorOf(DecodeTexture(c.File));
    ASSERT_TRUE(error.has_value());
    // The decoder's own text for the error it gave is printed on a mismatch, to tell the two
    // errors apart.
    EXPECT_EQ(*error, c.Expected) << gfx::TextureErrorText(*error);
  }
}

// Damage libjpeg works around, as the programs that show these files do: the picture comes out with
// grey where data is missing, and the warning is kept for the tools.
TEST(GfxTextureDamaged, JpegDamageLibjpegWorksAroundDecodesWithItsWarning) {
  // Expected is left empty here, because each of these files must decode rather than fail.
  const DamagedCase cases[] = {
      {"JPEG scan data cut short", JpegWithHalfItsScanData(), {}},
      {"JPEG restart marker missing", WithoutBytes(kRestartJpeg, kRestartJpeg.find("\xFF\xD0"), 2), {}},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string warning;
    // DecodeTexture stores a warning through the second argument while still returning an image.
    const TextureResult result = DecodeTexture(c.File, &warning);
    EXPECT_FALSE(ErrorOf(result).has_value());
    // rfind from position 0 can match only at the start, so this checks that the warning begins
    // with libjpeg's prefix.
    EXPECT_EQ(warning.rfind("Corrupt JPEG data: ", 0), 0u) << warning;
  }
}

struct SampleFile {
  const char* Name;
  std::string File;
  size_t OptionalTail = 0;  // bytes at the end a reader does without: a BMP's last row padding
};

// One valid file of every kind the decoder reads.
std::vector<SampleFile> SampleFiles() {
  // OptionalTail is the padding of a BMP's last row: a 3-pixel 24-bit row is 9 bytes padded to 12,
  // leaving 3, and a 3-pixel 8-bit row is 3 bytes padded to 4, leaving 1; 2-pixel 32-bit rows are
  // 8 bytes and need none.
  return {
      {"DDS A8R8G8B8", A8R8G8B8Dds()},
      {"DDS R8G8B8", MaskedDds(MaskHeader(kPfRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0), {1, 2, 3, 4})},
      {"DDS DXT1 5x3", MakeDds(FourCcHeader(FourCc("DXT1"), 5, 3),
                               ColourBlock(kBlue565, kRed565, {3, 2, 1}) + SolidColourBlock(kGreen565))},
      {"DDS DXT3", MakeDds(FourCcHeader(FourCc("DXT3")), ExplicitAlphaBlock({1, 2, 3}) + SolidColourBlock(kRed565))},
      {"DDS DXT5", Dxt5Dds()},
      {"DDS DX10", MaskedDds(WithBits(Dx10Header(87), 32), {1, 2, 3, 4})},
      {"BMP 8-bit", MakeBmp(PaletteBmp(), {1, 2, 3, 4, 0, 1}), 1},
      {"BMP 24-bit", MakeBmp(Bmp(3, 2, 24), kRgb3x2), 3},
      {"BMP 32-bit", MakeBmp(Bmp(2, -2, 32), {0x80FF0000, 0x00FFFFFF, 0xFF0000FF, 0x40123456})},
      {"BMP 32-bit bit fields", MakeBmp(BitFieldBmp32(), {0xFF000080, 0x00FF0000, 0x0000FFFF, 0x12345678})},
      {"TGA 24-bit", MakeTga(Tga(2, 2, 2, 24), Pixels(3, {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00}))},
      {"TGA run-length", MakeTga(Tga(10, 3, 2, 24), Bytes({0x83, 0, 0, 0xFF, 0x01}) + Pixels(3, {1, 2}))},
      {"TGA colour-mapped", MakeTga(MappedTga(), Bytes({2, 0, 0, 1}))},
      {"PNG", SamplePng()},
      {"PNG with a palette", MakePng(3, 1, 3, PngChunk("PLTE", Bytes({0xFF, 0, 0, 0x12, 0x34, 0x56})),
                                     StoredZlib(Bytes({0, 1, 0, 200})))},
      {"JPEG", SampleJpeg()},
      {"JPEG progressive", kProgressiveJpeg},
      {"JPEG with restart markers", kRestartJpeg},
  };
}

// Any cut-off file is refused: as truncated once it is long enough to be recognised.
TEST(GfxTextureDamaged, EveryCutOffFileIsRefused) {
  for (const SampleFile& sample : SampleFiles()) {
    SCOPED_TRACE(sample.Name);
    const std::string& file = sample.File;
    // Prefixes that lack only the optional tail must still decode: for the 24-bit BMP these are
    // the full file and the three lengths just below it.
    for (size_t length = file.size() - sample.OptionalTail; length <= file.size(); ++length)
      ASSERT_FALSE(ErrorOf(DecodeTexture(std::string_view(file).substr(0, length))).has_value()) << length;
    // Every shorter prefix, down to the empty string, must be refused.
    for (size_t length = 0; length < file.size() - sample.OptionalTail; ++length) {
      const std::optional<TextureError> error = ErrorOf(DecodeTexture(std::string_view(file).substr(0, length)));
      ASSERT_TRUE(error.has_value()) << "decoded with " << length << " bytes";
      // Below 18 bytes a prefix may be refused as UnknownFormat; any other error, and any error
      // from 18 bytes on, must be Truncated.
      if (length >= 18 || *error != TextureError::UnknownFormat) {
        ASSERT_EQ(*error, TextureError::Truncated) << length << " bytes: " << gfx::TextureErrorText(*error);
      }
    }
  }
}

// Random changes to valid files must never crash or misreport the image size (run under the sanitizers).
TEST(GfxTextureDamaged, RandomlyChangedFilesDecodeSafely) {
  // One generator with a fixed seed serves all samples, so adding or reordering samples changes
  // the changes made to every later sample.
  std::mt19937 random(12345);
  for (const SampleFile& sample : SampleFiles()) {
    SCOPED_TRACE(sample.Name);
    for (int round = 0; round < 1000; ++round) {
      std::string changed = sample.File;
      // Each round makes 1 to 4 byte changes to a fresh copy of the valid file.
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) {
        // Most changes hit the headers, where the sizes and formats are.
        const size_t span = random() % 2 == 0 ? std::min<size_t>(changed.size(), 160) : changed.size();
        // The new byte may equal the old one, so a round can leave the file valid; only the size
        // checks below apply either way.
        changed[random() % span] = static_cast<char>(random() & 0xFF);
      }
      const TextureResult result = DecodeTexture(changed);
      // Refusals pass; a decoded image must have both sides within 1..kMaxTextureSide and exactly
      // one pixel per position.
      if (const Image* image = std::get_if<Image>(&result)) {
        ASSERT_GE(image->Width, 1);
        ASSERT_GE(image->Height, 1);
        ASSERT_LE(image->Width, gfx::kMaxTextureSide);
        ASSERT_LE(image->Height, gfx::kMaxTextureSide);
        // The product is taken in size_t so that two large sides cannot overflow int.
        ASSERT_EQ(image->Pixels.size(), static_cast<size_t>(image->Width) * static_cast<size_t>(image->Height));
      }
    }
  }
}

// A zlib stream of "repeat the last byte 258 times" codes: a few megabytes that inflate to a gigabyte.
std::string InflatingBomb(std::uint64_t outputBytes) {
  // The two-byte zlib header that precedes the deflate data.
  std::string out = Bytes({0x78, 0x01});
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  // Deflate packs bits from the least significant end, so each value goes above the bits still
  // waiting, and whole bytes are written out as soon as 8 are gathered.
  auto put = [&](std::uint32_t value, int bits) {
    bitBuffer |= value << bitCount;
    bitCount += bits;
    while (bitCount >= 8) {
      out.push_back(static_cast<char>(bitBuffer & 0xFF));
      bitBuffer >>= 8;
      bitCount -= 8;
    }
  };
  // Huffman codes go most significant bit first.
  auto putCode = [&](std::uint32_t code, int bits) {
    // Huffman codes are written one bit at a time from their top bit, which reverses them within
    // the least-significant-first stream.
    for (int i = bits - 1; i >= 0; --i) put((code >> i) & 1, 1);
  };
  put(1, 1);         // final block
  put(1, 2);         // fixed codes
  putCode(0x30, 8);  // literal 0
  // The single zero literal is followed by copies of distance 1, so every output byte is zero; for
  // 2^30 bytes the loop writes 4,161,791 copies of 13 bits each, about 6.8 MB, and inflates to
  // 1,073,742,079 bytes, rounding up to the next step of 258.
  for (std::uint64_t done = 1; done < outputBytes; done += 258) {
    putCode(0xC5, 8);  // length 258
    putCode(0, 5);     // distance 1
  }
  putCode(0, 7);  // end of block
  // Seven zero bits are enough to push out the 1 to 7 real bits that may still be waiting,
  // completing the last byte; what stays in the buffer is only padding.
  put(0, 7);
  // Four zero bytes take the place of the four-byte Adler-32 trailer that ends a zlib stream.
  return out + std::string(4, '\0');
}

// On Linux ru_maxrss is the peak resident size in kilobytes; it never falls, so a difference
// measures only growth beyond the earlier peak.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The picture is read from the start of the stream; what follows it is never inflated.
TEST(GfxTextureDamaged, PngThatInflatesWithoutEndCostsOnlyItsPicture) {
  // A 1x1 PNG whose single IDAT would inflate to a gigabyte of zeros.
  const std::string png = PngIdat(InflatingBomb(std::uint64_t{1} << 30), 1, 1);
  const long before = PeakResidentKilobytes();
  ExpectDecodes(png, 1, 1, {{0, 0, 0x00000000}});  // the stream is all zero bytes
  // The peak may grow by less than 256 MB (256 * 1024 KB), a quarter of what the stream inflates
  // to, so decoding cannot have inflated all of it.
  EXPECT_LT(PeakResidentKilobytes() - before, 256L * 1024);
}

}  // namespace
