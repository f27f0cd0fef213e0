// The device set-up and the projection driven through a context of plain components.
#include <gtest/gtest.h>

#include "render/device_setup.h"
#include "render/projection.h"
#include "render/shared_resources.h"
#include "support/plain_context.h"

namespace {

// SetupDevice must take the back buffer size from the panel's bounds and present into the
// context's target, and ReleaseDevice must leave the state with no device.
TEST(RenderContext, TheDeviceTakesThePanelsSizeAndPresentsToItsTarget) {
  test::PlainContext plain;
  plain.Panel.SetBounds(0, 0, 320, 200);
  ASSERT_TRUE(SetupDevice(plain.Context));
  const gfx::PresentParameters& p = *plain.State.GetPresentParams();
  EXPECT_EQ(p.BackBufferWidth, 320u);
  EXPECT_EQ(p.BackBufferHeight, 200u);
  EXPECT_EQ(p.DeviceWindow, &plain.PresentTarget);
  ReleaseDevice(plain.Context);
  EXPECT_EQ(plain.State.GetDevice(), nullptr);
}

// The driver factory here always yields an empty pointer, so set-up has no driver and must report
// it through the application's message box.
TEST(RenderContext, NoDriverIsReportedInAMessageBox) {
  test::PlainContext plain;
  std::string shown;
  // Only the text is recorded; the caption and flags are ignored and the hook answers 1.
  plain.Application.MessageBoxHook = [&](const std::string& text, const std::string&, unsigned) {
    shown = text;
    return 1;
  };
  const DriverFactory none = [](unsigned) { return std::unique_ptr<gfx::Driver>(); };
  const ViewerContext& c = plain.Context;
  // Takes every component from the plain context except the driver factory, which is replaced by
  // the empty one.
  ViewerContext without{c.State, c.Environment, c.Random, c.Clock, c.Application, none, c.Window, c.Editor};
  EXPECT_FALSE(SetupDevice(without));
  EXPECT_EQ(shown, "Direct3Dの作成に失敗しました");
}

TEST(RenderContext, TheProjectionFollowsThePanelsAspect) {
  struct Case {
    int width, height;
    float x;  // a world point on the x axis, 5 ahead of the eye
    int screen_x;
  };
  // At depth 5 the panel's half width spans 5 tan(15 degrees) times the aspect; the viewport is 640 wide.
  const Case cases[] = {{640, 480, 0.0f, 320}, {640, 480, 1.0f, 499}, {480, 480, 1.0f, 558}};
  // At 640 x 480 the aspect is 4/3, so the half width at depth 5 is 5 × 0.268 × 4/3 ≈ 1.786, and x
  // = 1 lands at 320 + 320 / 1.786 ≈ 499. At 480 x 480 the half width is 1.340, giving 320 + 238.9
  // ≈ 559, within one of 558.
  for (const Case& c : cases) {
    test::PlainContext plain;
    plain.Panel.SetBounds(0, 0, c.width, c.height);
    ASSERT_TRUE(SetupDevice(plain.Context));
    ASSERT_TRUE(SetupProjection(plain.Context));
    gfx::Device& d = *plain.State.GetDevice();
    // An eye at z = -5 looking at the origin puts every point of the plane z = 0 five units ahead.
    d.SetTransform(gfx::TransformType::View, gfx::MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}));
    d.SetTransform(gfx::TransformType::World, gfx::MatrixTranslation(c.x, 0, 0));
    // Projects the origin of the world transform, which the translation has moved to (c.x, 0, 0);
    // y stays 0, so it lands on the middle row, 240.
    const auto point = ProjectWorldOrigin(d);
    ASSERT_TRUE(point) << c.width;
    EXPECT_NEAR(point->X, c.screen_x, 1) << c.width << "x" << c.height << " at " << c.x;
    EXPECT_EQ(point->Y, 240) << c.width;
  }
}

}  // namespace
