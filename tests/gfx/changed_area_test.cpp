// Copying a picture over the last one reports exactly the area that differs, and always leaves an exact
// copy, whatever the two pictures' shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/changed_area.h"
#include "platform/os/thread_pool.h"

namespace {

gfx::Image Numbered(int width, int height) {
  gfx::Image image(width, height);
  for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = static_cast<std::uint32_t>(i) * 0x9E3779B1u;
  return image;
}

TEST(ChangedArea, ReportsTheSmallestAreaOfChangedPixels) {
  struct Pixel {
    int x, y;
  };
  struct Case {
    std::vector<Pixel> changed;
    gfx::PixelArea area;
  };
  // 21 pixels a row: two whole blocks of the scan and a tail.
  const Case cases[] = {
      {{}, {}},                                   // nothing changed: an empty area
      {{{0, 0}}, {0, 0, 1, 1}},                   // the first pixel
      {{{20, 4}}, {20, 4, 21, 5}},                // the last pixel
      {{{3, 1}, {17, 3}}, {3, 1, 18, 4}},         // two pixels: the area between them too
      {{{8, 2}, {15, 2}}, {8, 2, 16, 3}},         // a block's first and last pixel
      {{{16, 0}, {7, 4}}, {7, 0, 17, 5}},         // the tail's first pixel, a block's last
      {{{2, 2}, {2, 2}}, {}},                     // a pixel changed and changed back: equal again
  };
  for (const Case& c : cases) {
    gfx::Image shown = Numbered(21, 5);
    gfx::Image next = shown;
    for (const Pixel& p : c.changed) next.At(p.x, p.y) ^= 0x01000000u;
    const gfx::PixelArea area = gfx::CopyChanged(next, shown);
    if (c.area.Empty()) {
      EXPECT_TRUE(area.Empty());
    } else {
      EXPECT_EQ(area.Left, c.area.Left);
      EXPECT_EQ(area.Top, c.area.Top);
      EXPECT_EQ(area.Right, c.area.Right);
      EXPECT_EQ(area.Bottom, c.area.Bottom);
    }
    EXPECT_EQ(shown.Pixels, next.Pixels);
  }
}

// Shared out in bands of rows over threads, the copy and the area are those of one thread, wherever the
// changes lie: one band, bands apart, the first and last row, none.
TEST(ChangedArea, BandsOnSeveralThreadsReportTheSameArea) {
  struct Pixel {
    int x, y;
  };
  const std::vector<Pixel> cases[] = {{}, {{5, 3}}, {{0, 0}, {36, 99}}, {{30, 17}, {2, 70}}, {{9, 15}, {9, 16}}};
  for (const unsigned threads : {2u, 3u}) {
    os::ThreadPool pool(threads);
    for (const auto& changed : cases) {
      const gfx::Image before = Numbered(37, 100);
      gfx::Image next = before;
      for (const Pixel& p : changed) next.At(p.x, p.y) ^= 0x00010000u;
      gfx::Image alone = before, shared = before;
      const gfx::PixelArea expected = gfx::CopyChanged(next, alone);
      const gfx::PixelArea area = gfx::CopyChanged(next, shared, &pool);
      EXPECT_EQ(area.Empty(), expected.Empty()) << changed.size() << " changed on " << threads;
      if (!expected.Empty()) {
        EXPECT_EQ(area.Left, expected.Left);
        EXPECT_EQ(area.Top, expected.Top);
        EXPECT_EQ(area.Right, expected.Right);
        EXPECT_EQ(area.Bottom, expected.Bottom);
      }
      EXPECT_EQ(shared.Pixels, next.Pixels);
    }
  }
}

TEST(ChangedArea, AnotherShapeIsCopiedWhole) {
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
    const gfx::PixelArea area = gfx::CopyChanged(c.next, shown);
    EXPECT_EQ(area.Left, 0);
    EXPECT_EQ(area.Top, 0);
    EXPECT_EQ(area.Right, c.next.Width);
    EXPECT_EQ(area.Bottom, c.next.Height);
    EXPECT_EQ(shown.Width, c.next.Width);
    EXPECT_EQ(shown.Height, c.next.Height);
    EXPECT_EQ(shown.Pixels, c.next.Pixels);
  }
}

TEST(ChangedArea, AreasJoinIntoOneThatHoldsBoth) {
  const gfx::PixelArea none, top{4, 0, 6, 2}, low{1, 5, 3, 9};
  EXPECT_TRUE(none.With(none).Empty());
  EXPECT_EQ(none.With(low).Top, 5);
  EXPECT_EQ(low.With(none).Bottom, 9);
  const gfx::PixelArea both = low.With(top);
  EXPECT_EQ(both.Left, 1);
  EXPECT_EQ(both.Top, 0);
  EXPECT_EQ(both.Right, 6);
  EXPECT_EQ(both.Bottom, 9);
}

}  // namespace
