// At a display scale above 1 the 640 x 480 picture still fills the rendering panel, scaled, and the
// logic still sees the mouse in panel pixels. Runs where the scale is above 1 (QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <QWindow>
#include <QtMath>

#include "frontends/qt/frame_loop.h"
#include "frontends/qt/render_panel.h"
#include "platform/gfx/opengl/opengl_device.h"
#include "qt/viewer_fixture.h"

namespace qttest {
namespace {

class DisplayScaleTest : public ViewerFixture {
 protected:
  void SetUp() override {
    if (qApp->devicePixelRatio() <= 1.0) GTEST_SKIP() << "needs a display scale above 1 (QT_SCALE_FACTOR=2)";
  }
};

TEST_F(DisplayScaleTest, PictureFillsThePanelAndTheMouseStaysInPanelPixels) {
  StartViewer(false);
  ShowWindow();
  qtfe::RenderPanel& panel = *Window().Panel();
  ASSERT_TRUE(WaitUntil([&] { return !panel.Frame().isNull(); }));
  const qreal scale = panel.devicePixelRatioF();
  EXPECT_EQ(panel.size(), QSize(640, 480));

  // A picture with a mark in its far corner: the mark lands in the panel's far corner on the screen.
  gfx::Image frame(640, 480, 0xFF204060);
  frame.Pixels[479 * 640 + 639] = 0xFFFF0000;
  Front().Loop().Stop();  // no further frames over the marked one
  panel.ShowFrame(frame);
  const QImage shown = panel.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(qRound(640 * scale), qRound(480 * scale)));
  EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFFu, 0x204060u);

  std::vector<QPoint> seen;
  Form().Panel1.OnMouseMove = [&](ui::Component*, ui::ShiftState, int x, int y) { seen.emplace_back(x, y); };
  // Through the window system's entry, which turns screen pixels into the widgets' coordinates.
  QWindow* window = Window().windowHandle();
  for (const QPoint at : {QPoint(639, 479), QPoint(320, 240), QPoint(0, 0)})
    QTest::mouseMove(window, panel.mapTo(&Window(), at));
  ASSERT_TRUE(WaitUntil([&] { return seen.size() >= 3; }));
  EXPECT_EQ(seen.back(), QPoint(0, 0));
  EXPECT_NE(std::find(seen.begin(), seen.end(), QPoint(639, 479)), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), QPoint(320, 240)), seen.end());
}

// The OpenGL device presenting into the panel's own X11 window (under Xvfb): its picture is scaled to
// the window's size in screen pixels, not left in a corner.
TEST_F(DisplayScaleTest, OpenGLPictureFillsThePanelsWindow) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs X11 (xvfb-run)";
  // A folder with scenes: in one without, the words that explain it would cover part of the picture.
  std::filesystem::create_directory(dir_ / "sys");
  StartViewer(false, true);
  ShowWindow();
  const auto* opengl = dynamic_cast<const gfx::OpenGLDevice*>(GetViewer().State.Device.get());
  if (opengl == nullptr) GTEST_SKIP() << "no OpenGL here";
  qtfe::RenderPanel& panel = *Window().Panel();
  ASSERT_TRUE(WaitUntil([&] { return opengl->PresentsToWindow() && GetViewer().State.FrameCount > 5; }, 10000));
  Front().Loop().Stop();
  QTest::qWait(100);  // the last swap reaches the X server
  const QImage shown = panel.screen()->grabWindow(panel.winId()).toImage();
  const qreal scale = panel.devicePixelRatioF();
  ASSERT_EQ(shown.size(), QSize(qRound(640 * scale), qRound(480 * scale)));
  // The window shows the device's last picture enlarged: every sample of a grid over the whole
  // picture, taken in the middle of its screen pixels, has the picture's colour there.
  const gfx::Image& picture = GetViewer().State.Device->BackBuffer();
  ASSERT_EQ(picture.Width, 640);
  int matching = 0, samples = 0;
  for (int y = 20; y < 480; y += 40) {
    for (int x = 20; x < 640; x += 40) {
      const QRgb on_screen = shown.pixel(qFloor((x + 0.5) * scale), qFloor((y + 0.5) * scale));
      const std::uint32_t drawn = picture.Pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
      const auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
      if (near(qRed(on_screen), static_cast<int>((drawn >> 16) & 0xFF)) &&
          near(qGreen(on_screen), static_cast<int>((drawn >> 8) & 0xFF)) &&
          near(qBlue(on_screen), static_cast<int>(drawn & 0xFF)))
        ++matching;
      ++samples;
    }
  }
  EXPECT_GE(matching * 10, samples * 9) << matching << " of " << samples << " samples match";
}

}  // namespace
}  // namespace qttest
