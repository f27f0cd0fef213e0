// The rendering panel's copy of a presented picture: every pixel's colour as the device left it, the
// alpha byte opaque (the screen has no use for the device's alpha), whatever the picture's width.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>

#include "frontends/qt/render_panel.h"
#include "platform/gfx/image.h"

namespace qttest {
namespace {

// A picture whose pixels all differ, with alpha bytes from transparent to opaque.
gfx::Image Pattern(int width, int height) {
  gfx::Image image(width, height);
  for (size_t i = 0; i < image.Pixels.size(); ++i) {
    const auto n = static_cast<std::uint32_t>(i);
    image.Pixels[i] = (n * 0x3Bu % 256u) << 24 | (n * 0x9E3779B1u & 0xFFFFFFu);
  }
  return image;
}

TEST(RenderPanel, ShowsEveryPixelOfThePictureOpaque) {
  qtfe::RenderPanel panel(nullptr);
  // Widths below, at and beyond a whole number of the copy's blocks, and a picture that shrinks.
  for (const QSize size : {QSize(1, 1), QSize(7, 2), QSize(8, 3), QSize(13, 5), QSize(640, 480), QSize(9, 4)}) {
    const gfx::Image picture = Pattern(size.width(), size.height());
    panel.ShowFrame(picture);
    const QImage& shown = panel.Frame();
    ASSERT_EQ(shown.size(), size);
    ASSERT_EQ(shown.format(), QImage::Format_RGB32);
    // The stored bytes, not pixel(), which reports any RGB32 pixel as opaque.
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
      for (int x = 0; x < size.width(); ++x)
        if (line[x] != (picture.At(x, y) | 0xFF000000u)) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << size.width() << " x " << size.height();
  }
}

// Handed the area that changed, the panel copies only that: a change anywhere in a row (its first
// pixel, inside the blocks, in the tail past the last whole block, its last pixel) reaches the copy and
// the painted panel, the copy stays opaque, and an empty area leaves the picture shown as it is.
TEST(RenderPanel, ShowsEveryChangeOfTheNextPicture) {
  struct Case {
    int x, y;
    std::uint32_t pixel;
  };
  const Case cases[] = {{0, 0, 0x00123456u}, {5, 1, 0xFF654321u}, {16, 2, 0x80ABCDEFu},
                        {18, 3, 0x01020304u}, {18, 0, 0xFFFFFFFFu}, {9, 2, 0x00000000u}};
  qtfe::RenderPanel panel(nullptr);
  panel.resize(19, 4);
  gfx::Image picture = Pattern(19, 4);
  panel.ShowFrame(picture);
  for (const Case& c : cases) {
    picture.At(c.x, c.y) = c.pixel;
    panel.ShowFrame(picture, gfx::PixelArea{c.x, c.y, c.x + 1, c.y + 1});
    const QImage painted = panel.grab().toImage();
    int wrong = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 19; ++x) {
        const QRgb kept = reinterpret_cast<const QRgb*>(panel.Frame().constScanLine(y))[x];
        if (kept != (picture.At(x, y) | 0xFF000000u)) ++wrong;
        if ((painted.pixel(x, y) & 0xFFFFFFu) != (picture.At(x, y) & 0xFFFFFFu)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.x << ", " << c.y;
  }
  const QRgb kept = reinterpret_cast<const QRgb*>(panel.Frame().constScanLine(3))[18];
  picture.At(18, 3) ^= 0x00FFFFFFu;
  panel.ShowFrame(picture, gfx::PixelArea{});
  EXPECT_EQ(reinterpret_cast<const QRgb*>(panel.Frame().constScanLine(3))[18], kept);
}

TEST(RenderPanel, APictureWhosePixelsDoNotFillItShowsAsNone) {
  qtfe::RenderPanel panel(nullptr);
  panel.ShowFrame(Pattern(4, 4));
  gfx::Image short_picture = Pattern(4, 4);
  short_picture.Pixels.pop_back();
  panel.ShowFrame(short_picture);
  EXPECT_TRUE(panel.Frame().isNull());
  gfx::Image empty;
  panel.ShowFrame(empty);
  EXPECT_TRUE(panel.Frame().isNull());
}

}  // namespace
}  // namespace qttest
