// Copying a picture over the last one reports exactly the rows that differ, and always leaves an exact
// copy, whatever the two pictures' shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/changed_rows.h"

namespace {

gfx::Image Numbered(int width, int height) {
  gfx::Image image(width, height);
  for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = static_cast<std::uint32_t>(i) * 0x9E3779B1u;
  return image;
}

TEST(ChangedRows, ReportsTheBandOfChangedRows) {
  struct Pixel {
    int x, y;
  };
  struct Case {
    std::vector<Pixel> changed;
    int first, end;
  };
  const Case cases[] = {
      {{}, 0, 0},                        // nothing changed: an empty band
      {{{0, 0}}, 0, 1},                  // the first pixel
      {{{6, 4}}, 4, 5},                  // the last pixel
      {{{3, 1}, {5, 3}}, 1, 4},          // two rows: the band between them too
      {{{2, 2}, {2, 2}}, 0, 0},          // a pixel changed and changed back: equal again
  };
  for (const Case& c : cases) {
    gfx::Image shown = Numbered(7, 5);
    gfx::Image next = shown;
    for (const Pixel& p : c.changed) next.At(p.x, p.y) ^= 0x01000000u;
    const gfx::RowBand band = gfx::CopyChangedRows(next, shown);
    if (c.first == c.end) {
      EXPECT_TRUE(band.Empty());
    } else {
      EXPECT_EQ(band.First, c.first);
      EXPECT_EQ(band.End, c.end);
    }
    EXPECT_EQ(shown.Pixels, next.Pixels);
  }
}

TEST(ChangedRows, AnotherShapeIsCopiedWhole) {
  gfx::Image short_picture = Numbered(4, 3);
  short_picture.Pixels.pop_back();
  struct Case {
    gfx::Image before, next;
  };
  const Case cases[] = {
      {gfx::Image(), Numbered(4, 3)},           // the first picture
      {Numbered(4, 3), Numbered(3, 4)},         // the same pixel count, other rows
      {Numbered(4, 3), short_picture},          // a picture whose pixels do not fill it
      {short_picture, short_picture},           // and the same one again
      {Numbered(4, 3), gfx::Image()},           // no picture
  };
  for (const Case& c : cases) {
    gfx::Image shown = c.before;
    const gfx::RowBand band = gfx::CopyChangedRows(c.next, shown);
    EXPECT_EQ(band.First, 0);
    EXPECT_EQ(band.End, c.next.Height);
    EXPECT_EQ(shown.Width, c.next.Width);
    EXPECT_EQ(shown.Height, c.next.Height);
    EXPECT_EQ(shown.Pixels, c.next.Pixels);
  }
}

TEST(ChangedRows, BandsJoinIntoOneThatHoldsBoth) {
  const gfx::RowBand none, top{0, 2}, low{5, 9};
  EXPECT_TRUE(none.With(none).Empty());
  EXPECT_EQ(none.With(low).First, 5);
  EXPECT_EQ(low.With(none).End, 9);
  const gfx::RowBand both = low.With(top);
  EXPECT_EQ(both.First, 0);
  EXPECT_EQ(both.End, 9);
}

}  // namespace
