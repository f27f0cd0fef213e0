/*
 * Checks that gfx::DecodeTexture turns valid DDS, BMP, TGA, PNG and JPEG files, built byte by byte
 * with the test builders, into images of the expected size and ARGB texel values. Each format has
 * table-driven cases that pair a file or header with texels at chosen positions, which
 * ExpectDecodes compares, with a tolerance where interpolation or lossy coding may round. The JPEG
 * tests also check the warning text a damaged file gives, and that the warning is left untouched
 * when nothing was damaged. The last test loads files from a temporary directory through
 * gfx::LoadTextureFile.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "formats/texture/texture_file.h"
#include "gfx/jpeg_writer.h"
#include "gfx/texture_builders.h"
#include "support/temp_dir.h"

namespace {

using gfx::Image;
using gfx::TextureError;
using gfx::TextureResult;
using namespace test;

// ---------------------------------------------------------------------------------------------
// DDS files

struct MaskCase {
  const char* Name;
  // The channel masks in the header say which bits of each raw value hold red, green, blue and
  // alpha.
  DdsHeader Header;
  std::array<std::uint32_t, 4> Raw;       // row 0 left, right; row 1 left, right
  std::array<std::uint32_t, 4> Expected;  // ARGB in the same order
};

TEST(GfxTextureDds, DecodesEveryMaskedFormat) {
  // Channels are scaled to 8 bits: R5G6B5 0x8410 has red 16 of 31 and green 32 of 63, which come
  // out as 0x84 and 0x82; A2B10G10R10 0x40000200 has alpha 1 of 3, giving 0x55, and red 512 of
  // 1023, giving 0x80. A format with no alpha mask gives 0xFF alpha and ignores the unused high
  // byte.
  const MaskCase cases[] = {
      {"A8R8G8B8", kA8R8G8B8,
       {0x80FF4020, 0x00000000, 0xFF123456, 0x7F0000FF},
       {0x80FF4020, 0x00000000, 0xFF123456, 0x7F0000FF}},
      {"X8R8G8B8", MaskHeader(kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0),
       {0x00112233, 0xAB445566, 0x00FFFFFF, 0x12000000},
       {0xFF112233, 0xFF445566, 0xFFFFFFFF, 0xFF000000}},
      {"A8B8G8R8", MaskHeader(kPfRgb | kPfAlphaPixels, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000),
       {0x80203040, 0xFF0000FF, 0x00FF0000, 0x12345678},
       {0x80403020, 0xFFFF0000, 0x000000FF, 0x12785634}},
      {"X8B8G8R8", MaskHeader(kPfRgb, 32, 0xFF, 0xFF00, 0xFF0000, 0),
       {0x00203040, 0x550000FF, 0x00FF0000, 0x12345678},
       {0xFF403020, 0xFFFF0000, 0xFF0000FF, 0xFF785634}},
      {"R8G8B8", MaskHeader(kPfRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0),
       {0x112233, 0xFFFFFF, 0x000000, 0x0000FF},
       {0xFF112233, 0xFFFFFFFF, 0xFF000000, 0xFF0000FF}},
      {"R5G6B5", MaskHeader(kPfRgb, 16, 0xF800, 0x07E0, 0x001F, 0),
       {0xF800, 0x07E0, 0x001F, 0x8410},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
      {"X1R5G5B5", MaskHeader(kPfRgb, 16, 0x7C00, 0x03E0, 0x001F, 0),
       {0x7C00, 0x83E0, 0x001F, 0x8000},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000}},
      {"A1R5G5B5", MaskHeader(kPfRgb | kPfAlphaPixels, 16, 0x7C00, 0x03E0, 0x001F, 0x8000),
       {0xFC00, 0x7C00, 0x801F, 0x0421},
       {0xFFFF0000, 0x00FF0000, 0xFF0000FF, 0x00080808}},
      {"A4R4G4B4", MaskHeader(kPfRgb | kPfAlphaPixels, 16, 0x0F00, 0x00F0, 0x000F, 0xF000),
       {0x8F40, 0x0FFF, 0xF000, 0x1234},
       {0x88FF4400, 0x00FFFFFF, 0xFF000000, 0x11223344}},
      {"A2B10G10R10", MaskHeader(kPfRgb | kPfAlphaPixels, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000),
       {0xC00FFC00, 0x40000200, 0x00000000, 0xFFFFFFFF},
       {0xFF00FF00, 0x55800000, 0x00000000, 0xFFFFFFFF}},
      {"L8", MaskHeader(kPfLuminance, 8, 0xFF, 0, 0, 0),
       {0x00, 0x80, 0xFF, 0x12},
       {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF121212}},
      {"A8L8", MaskHeader(kPfLuminance | kPfAlphaPixels, 16, 0xFF, 0, 0, 0xFF00),
       {0x40C0, 0xFF00, 0x00FF, 0x1234},
       {0x40C0C0C0, 0xFF000000, 0x00FFFFFF, 0x12343434}},
      {"A8", MaskHeader(kPfAlpha, 8, 0, 0, 0, 0xFF),
       {0x00, 0x80, 0xFF, 0x12},
       {0x00000000, 0x80000000, 0xFF000000, 0x12000000}},
      {"A8R8G8B8 as a Direct3D format number", WithBits(FourCcHeader(21), 32),
       {0x80FF4020, 0x00000000, 0xFF123456, 0x7F0000FF},
       {0x80FF4020, 0x00000000, 0xFF123456, 0x7F0000FF}},
      {"DX10 B8G8R8A8", WithBits(Dx10Header(87), 32),
       {0x80FF4020, 0x00000000, 0xFF123456, 0x7F0000FF},
       {0x80FF4020, 0x00000000, 0xFF123456, 0x7F0000FF}},
      {"DX10 B5G6R5", WithBits(Dx10Header(85), 16),
       {0xF800, 0x07E0, 0x001F, 0x8410},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case becomes a 2x2 DDS, and all four of its texels are checked.
    ExpectDecodes(MaskedDds(c.Header, c.Raw), 2, 2,
                  {{0, 0, c.Expected[0]}, {1, 0, c.Expected[1]}, {0, 1, c.Expected[2]}, {1, 1, c.Expected[3]}});
  }
}

// A FourCc of 0 selects a DX10 header in place of a FourCC one.
struct BlockCase {
  const char* Name;
  std::uint32_t FourCc;
  std::uint32_t Width, Height;
  std::string Blocks;
  std::vector<Texel> Expected;
};

// DXT1 follows which 16-bit endpoint is larger: red first gives four colours, index 2 being two
// thirds red and one third blue (0xAA, 0x55), while blue first gives three colours and transparent
// black for index 3. DXT5 with alpha 255 then 0 gives eight levels, index 2 = 6*255/7 = 0xDA and
// index 7 = 255/7 = 0x24; with 0 then 255 it gives six levels plus 0 and 255, index 2 = 255/5 =
// 0x33. The 5x6 case needs 2x2 blocks, read row by row.
TEST(GfxTextureDds, DecodesDxtBlocks) {
  const BlockCase cases[] = {
      {"DXT1 four colours", FourCc("DXT1"), 4, 4,
       ColourBlock(kRed565, kBlue565, {0, 1, 2, 3}),
       {{0, 0, 0xFFFF0000}, {1, 0, 0xFF0000FF}, {2, 0, 0xFFAA0055}, {3, 0, 0xFF5500AA}, {3, 3, 0xFFFF0000}}},
      {"DXT1 three colours and a transparent texel", FourCc("DXT1"), 4, 4,
       ColourBlock(kBlue565, kRed565, {0, 1, 2, 3}),
       {{0, 0, 0xFF0000FF}, {1, 0, 0xFFFF0000}, {2, 0, 0xFF7F007F}, {3, 0, 0x00000000}}},
      {"DXT3 explicit alpha", FourCc("DXT3"), 4, 4,
       ExplicitAlphaBlock({0x0, 0xF, 0x8, 0x3}) + SolidColourBlock(kGreen565),
       {{0, 0, 0x0000FF00}, {1, 0, 0xFF00FF00}, {2, 0, 0x8800FF00}, {3, 0, 0x3300FF00}, {0, 1, 0x0000FF00}}},
      {"DXT5 eight alpha levels", FourCc("DXT5"), 4, 4,
       InterpolatedAlphaBlock(255, 0, {0, 1, 2, 7}) + SolidColourBlock(kWhite565),
       {{0, 0, 0xFFFFFFFF}, {1, 0, 0x00FFFFFF}, {2, 0, 0xDAFFFFFF}, {3, 0, 0x24FFFFFF}}},
      {"DXT5 six alpha levels with 0 and 255", FourCc("DXT5"), 4, 4,
       InterpolatedAlphaBlock(0, 255, {6, 7, 2, 1}) + SolidColourBlock(kWhite565),
       {{0, 0, 0x00FFFFFF}, {1, 0, 0xFFFFFFFF}, {2, 0, 0x33FFFFFF}, {3, 0, 0xFFFFFFFF}}},
      {"DXT5 5x6 in four blocks", FourCc("DXT5"), 5, 6,
       InterpolatedAlphaBlock(255, 255, {}) + SolidColourBlock(kRed565) +    //
           InterpolatedAlphaBlock(128, 128, {}) + SolidColourBlock(kGreen565) +  //
           InterpolatedAlphaBlock(64, 64, {}) + SolidColourBlock(kBlue565) +     //
           InterpolatedAlphaBlock(0, 0, {}) + SolidColourBlock(kWhite565),
       {{0, 0, 0xFFFF0000}, {3, 3, 0xFFFF0000}, {4, 0, 0x8000FF00}, {4, 3, 0x8000FF00},
        {0, 5, 0x400000FF}, {3, 4, 0x400000FF}, {4, 5, 0x00FFFFFF}}},
      {"DXT1 5x3", FourCc("DXT1"), 5, 3,
       SolidColourBlock(kRed565) + SolidColourBlock(kGreen565),
       {{0, 0, 0xFFFF0000}, {3, 2, 0xFFFF0000}, {4, 0, 0xFF00FF00}, {4, 2, 0xFF00FF00}}},
      {"DXT1 1x1", FourCc("DXT1"), 1, 1, SolidColourBlock(kBlue565), {{0, 0, 0xFF0000FF}}},
      {"DX10 BC1", 0, 4, 4, SolidColourBlock(kGreen565), {{2, 2, 0xFF00FF00}}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The DX10 header is given no size, so that case's Width and Height serve only the check and
    // must match whatever the header holds.
    DdsHeader h = c.FourCc != 0 ? FourCcHeader(c.FourCc, c.Width, c.Height) : Dx10Header(71);
    // Interpolated values may round either way.
    ExpectDecodes(MakeDds(h, c.Blocks), static_cast<int>(c.Width), static_cast<int>(c.Height), c.Expected, 1);
  }
}

TEST(GfxTextureDds, IgnoresPitchMipCountAndLowerMips) {
  DdsHeader h = kA8R8G8B8;
  h.Flags |= 0x8 | 0x20000;  // pitch and mip count present
  h.Width = h.Height = 2;
  // Both fields hold the largest value, so any use of them by the decoder would show in the
  // result.
  h.Pitch = 0xFFFFFFFF;
  h.MipCount = 0xFFFFFFFF;
  std::string data;
  // Five pixels: four for the 2x2 top level and one for the 1x1 level after it, which must not
  // reach the image.
  for (std::uint32_t v : {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u, 0x55555555u}) Put32(data, v);
  ExpectDecodes(MakeDds(h, data), 2, 2, {{0, 0, 0x11111111}, {1, 1, 0x44444444}});
}

TEST(GfxTextureDds, AcceptsTheLargestSide) {
  DdsHeader h = MaskHeader(kPfLuminance, 8, 0xFF, 0, 0, 0);
  h.Width = gfx::kMaxTextureSide;
  h.Height = 1;
  std::string data(static_cast<size_t>(gfx::kMaxTextureSide), '\x40');
  // The last byte differs from the rest, so checking the last column proves the whole row was
  // read.
  data.back() = '\x80';
  ExpectDecodes(MakeDds(h, data), gfx::kMaxTextureSide, 1,
                {{0, 0, 0xFF404040}, {gfx::kMaxTextureSide - 1, 0, 0xFF808080}});
}

// ---------------------------------------------------------------------------------------------
// BMP files

struct FileCase {
  const char* Name;
  std::string File;
  int Width, Height;
  std::vector<Texel> Expected;
};

// The same tolerance is passed to ExpectDecodes for every case in the list.
void RunFileCases(const std::vector<FileCase>& cases, int tolerance = 0) {
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectDecodes(c.File, c.Width, c.Height, c.Expected, tolerance);
  }
}

// The texels of kRgb3x2 from the top row down; bottom-up and top-down files must both give this
// order.
const std::vector<Texel> kRgb3x2Expected = {{0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {2, 0, 0xFF0000FF},
                                            {0, 1, 0xFFFFFFFF}, {1, 1, 0xFF000000}, {2, 1, 0xFF123456}};

TEST(GfxTextureBmp, DecodesRowOrdersDepthsAndAlpha) {
  // A negative height gives a top-down file. When every alpha byte of a 32-bit file is zero, the
  // texels come out opaque, while any nonzero alpha byte keeps all alpha values as stored.
  RunFileCases({
      {"24-bit bottom-up with row padding", MakeBmp(Bmp(3, 2, 24), kRgb3x2), 3, 2, kRgb3x2Expected},
      {"24-bit top-down", MakeBmp(Bmp(3, -2, 24), kRgb3x2), 3, 2, kRgb3x2Expected},
      {"8-bit palette", MakeBmp(PaletteBmp(), {1, 2, 3, 4, 0, 1}), 3, 2,
       {{0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {2, 0, 0xFF0000FF}, {0, 1, 0xFF123456}, {1, 1, 0xFF000000}}},
      {"4-bit palette", MakeBmp(With<BmpSpec>(PaletteBmp(), [](BmpSpec& b) { b.Bits = 4; }), {1, 2, 3, 4, 0, 1}), 3, 2,
       {{0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {2, 0, 0xFF0000FF}, {0, 1, 0xFF123456}, {1, 1, 0xFF000000},
        {2, 1, 0xFFFF0000}}},
      {"1-bit palette", MakeBmp(With<BmpSpec>(PaletteBmp(), [](BmpSpec& b) { b.Bits = 1; }), {1, 0, 1, 0, 1, 1}), 3, 2,
       {{0, 0, 0xFFFF0000}, {1, 0, 0xFF000000}, {2, 0, 0xFFFF0000}, {0, 1, 0xFF000000}, {2, 1, 0xFFFF0000}}},
      {"32-bit with alpha", MakeBmp(Bmp(2, 2, 32), {0x80FF0000, 0x00FFFFFF, 0xFF0000FF, 0x40123456}), 2, 2,
       {{0, 0, 0x80FF0000}, {1, 0, 0x00FFFFFF}, {0, 1, 0xFF0000FF}, {1, 1, 0x40123456}}},
      {"32-bit top-down with alpha", MakeBmp(Bmp(2, -2, 32), {0x80FF0000, 0x00FFFFFF, 0xFF0000FF, 0x40123456}),
       2, 2, {{0, 0, 0x80FF0000}, {1, 0, 0x00FFFFFF}, {0, 1, 0xFF0000FF}, {1, 1, 0x40123456}}},
      {"32-bit whose alpha is all zero is opaque",
       MakeBmp(Bmp(2, 2, 32), {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000}), 2, 2,
       {{0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {0, 1, 0xFF0000FF}, {1, 1, 0xFF000000}}},
      {"32-bit bit fields with alpha", MakeBmp(BitFieldBmp32(), {0xFF000080, 0x00FF0000, 0x0000FFFF, 0x12345678}),
       2, 2, {{0, 0, 0x80FF0000}, {1, 0, 0x0000FF00}, {0, 1, 0xFF0000FF}, {1, 1, 0x78123456}}},
      {"32-bit bit fields whose alpha is all zero is opaque",
       MakeBmp(BitFieldBmp32(), {0xFF000000, 0x00FF0000, 0x0000FF00, 0x12345600}), 2, 2,
       {{0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {0, 1, 0xFF0000FF}, {1, 1, 0xFF123456}}},
  });
}

// ---------------------------------------------------------------------------------------------
// TGA files

TgaSpec TgaWithId() {
  TgaSpec t = Tga(2, 2, 1, 24);
  // The ID text lies between the header and the pixels, so the decoder must skip its length to
  // find the pixels.
  t.Id = "made by hand";
  return t;
}

// The four texels that the TGA cases below also expect, in row-major order.
const std::vector<Texel> kRedGreenBlueWhite = {
    {0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {0, 1, 0xFF0000FF}, {1, 1, 0xFFFFFFFF}};

TEST(GfxTextureTga, DecodesStoredRunLengthAndMappedImages) {
  // In the run-length case, 0x83 is a run packet of 4 copies of the bytes 00 00 FF, which are
  // stored blue, green, red and so give red; the file is bottom-up, so the run fills the bottom
  // row and the first texel of the top row. The raw packet 0x01 then supplies 2 pixels, green and
  // blue.
  RunFileCases({
      {"24-bit bottom-up", MakeTga(Tga(2, 2, 2, 24), Pixels(3, {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00})), 2, 2,
       kRedGreenBlueWhite},
      {"32-bit top-down with alpha",
       MakeTga(Tga(2, 2, 2, 32, 0x28), Pixels(4, {0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x40FFFFFF})), 2, 2,
       {{0, 0, 0x80FF0000}, {1, 0, 0x0000FF00}, {0, 1, 0xFF0000FF}, {1, 1, 0x40FFFFFF}}},
      {"32-bit whose alpha is all zero is opaque",
       MakeTga(Tga(2, 2, 2, 32, 0x20), Pixels(4, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF})), 2, 2,
       kRedGreenBlueWhite},
      {"16-bit", MakeTga(Tga(2, 2, 2, 16, 0x20), Pixels(2, {0x7C00, 0x03E0, 0x001F, 0x7FFF})), 2, 2,
       kRedGreenBlueWhite},
      {"run-length 24-bit across rows",
       MakeTga(Tga(10, 3, 2, 24), Bytes({0x83, 0x00, 0x00, 0xFF}) + Bytes({0x01}) + Pixels(3, {0x00FF00, 0x0000FF})),
       3, 2, {{0, 1, 0xFFFF0000}, {2, 1, 0xFFFF0000}, {0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {2, 0, 0xFF0000FF}}},
      {"colour-mapped", MakeTga(MappedTga(), Bytes({2, 0, 0, 1})), 2, 2,
       {{0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {0, 1, 0xFF0000FF}, {1, 1, 0xFFFF0000}}},
      {"grey", MakeTga(Tga(3, 2, 1, 8), Bytes({0x00, 0x80})), 2, 1, {{0, 0, 0xFF000000}, {1, 0, 0xFF808080}}},
      {"with an image id", MakeTga(TgaWithId(), Pixels(3, {0x0000FF, 0x00FF00})), 2, 1,
       {{0, 0, 0xFF0000FF}, {1, 0, 0xFF00FF00}}},
  });
}

// ---------------------------------------------------------------------------------------------
// PNG and JPEG files

// Valid files that decoders get wrong: an index past a short palette comes out black rather than as
// whatever memory held, and an empty first IDAT chunk is harmless.
TEST(GfxTexturePngJpeg, DecodesPngWithShortPaletteAndEmptyDataChunk) {
  // Each PNG row starts with its filter type, here 0; the indices 1, 0 and 200 then pick the
  // second entry, the first, and one far past the two entries the palette holds.
  const std::string png =
      MakePng(3, 1, 3, PngChunk("PLTE", Bytes({0xFF, 0, 0, 0x12, 0x34, 0x56})) + PngChunk("IDAT", ""),
              StoredZlib(Bytes({0, 1, 0, 200})));
  ExpectDecodes(png, 3, 1, {{0, 0, 0xFF123456}, {1, 0, 0xFFFF0000}, {2, 0, 0xFF000000}});
}

// The middles of the quadrants red, green over blue, white in the 16x16 JPEG samples.
const std::vector<Texel> kJpegQuadrants = {
    {4, 4, 0xFFFF0000}, {12, 4, 0xFF00FF00}, {4, 12, 0xFF0000FF}, {12, 12, 0xFFFFFFFF}};

TEST(GfxTexturePngJpeg, DecodesProgressiveJpegAndRestartIntervals) {
  // The progressive file is 32x16, two copies of the quadrant pattern side by side, so each point
  // also recurs 16 pixels to the right; a tolerance of 8 allows for lossy coding.
  ExpectDecodes(kProgressiveJpeg, 32, 16,
                {{4, 4, 0xFFFF0000}, {12, 4, 0xFF00FF00}, {20, 4, 0xFFFF0000}, {28, 4, 0xFF00FF00},
                 {4, 12, 0xFF0000FF}, {12, 12, 0xFFFFFFFF}, {20, 12, 0xFF0000FF}, {28, 12, 0xFFFFFFFF}},
                8);
  ExpectDecodes(kRestartJpeg, 16, 16, kJpegQuadrants, 8);
}

TEST(GfxTexturePngJpeg, DecodesPngWithAlphaAndJpeg) {
  ExpectDecodes(SamplePng(), 3, 2,
                {{0, 0, 0x80FF0000}, {1, 0, 0x0000FF00}, {2, 0, 0xFF0000FF},
                 {0, 1, 0x40FFFFFF}, {1, 1, 0xFF123456}, {2, 1, 0x01000000}});
  ExpectDecodes(SampleJpeg(), 16, 16, kJpegQuadrants, 8);
}

// Stray bytes before a marker, as some exporters leave them: libjpeg skips them with a warning, and so
// does the viewer, keeping the warning for the tools.
TEST(GfxTexturePngJpeg, JpegWithExtraBytesBeforeAMarkerDecodesWithAWarning) {
  std::string damaged = kProgressiveJpeg;
  // The bytes go before the first scan marker; a progressive file has several scans.
  damaged.insert(damaged.find("\xFF\xDA"), Bytes({0x00, 0x12, 0x34}));
  std::string warning;
  const TextureResult result = gfx::DecodeTexture(damaged, &warning);
  const TextureResult clean = gfx::DecodeTexture(kProgressiveJpeg);
  ASSERT_TRUE(std::holds_alternative<Image>(result)) << gfx::TextureErrorText(*ErrorOf(result));
  // Skipping the stray bytes must give exactly the pixels of the undamaged file, not just a close
  // match.
  EXPECT_EQ(std::get<Image>(result).Pixels, std::get<Image>(clean).Pixels);
  EXPECT_EQ(warning, "Corrupt JPEG data: 3 extraneous bytes before marker 0xda");

  // A clean decode leaves the warning string as it was; it does not clear it.
  std::string none = "unchanged";
  ASSERT_TRUE(std::holds_alternative<Image>(gfx::DecodeTexture(kProgressiveJpeg, &none)));
  EXPECT_EQ(none, "unchanged");
}

// Each scan of a progressive file is a pass over the whole picture: a file of more scans than real
// encoders write is refused before it takes that time.
TEST(GfxTexturePngJpeg, ProgressiveJpegOfTooManyScansIsRefused) {
  // Both files are built by the same helper and differ only in its flag: the first decodes to
  // 64x64 within a tolerance of 6, and the second is refused with TooMuchWork.
  const std::string sixtyFour = GreyProgressiveJpeg(false), oneHundredTwentySeven = GreyProgressiveJpeg(true);
  ExpectDecodes(sixtyFour, 64, 64, {{10, 20, 0xFF3C3C3C}, {60, 50, 0xFFDCDCDC}}, 6);
  EXPECT_EQ(ErrorOf(gfx::DecodeTexture(oneHundredTwentySeven)), TextureError::TooMuchWork);
}

// ---------------------------------------------------------------------------------------------
// Files on disk

TEST(GfxTextureFile, LoadsThroughWindowsPathAndReportsMissingFile) {
  test::TempDir dir;
  // The file is written with mixed-case names and then loaded through a path with backslashes and
  // different case, so the loader must resolve both to reach it.
  dir.Write("Textures/Wood.BMP", MakeBmp(Bmp(3, 2, 24), kRgb3x2));
  const TextureResult result = gfx::LoadTextureFile(dir.Path() + "\\textures\\WOOD.bmp");
  const Image* image = std::get_if<Image>(&result);
  ASSERT_NE(image, nullptr);
  // The texel at (2, 1) is the last one in kRgb3x2Expected, so the image was read in full and in
  // the right row order.
  EXPECT_EQ(image->At(2, 1), 0xFF123456u);

  // A missing file gives CannotRead, while an empty file that does exist gets past reading and is
  // refused as UnknownFormat.
  EXPECT_EQ(ErrorOf(gfx::LoadTextureFile(dir.Path() + "\\textures\\missing.dds")), TextureError::CannotRead);
  dir.Write("empty.tga", "");
  EXPECT_EQ(ErrorOf(gfx::LoadTextureFile(dir / "empty.tga")), TextureError::UnknownFormat);
}

}  // namespace
