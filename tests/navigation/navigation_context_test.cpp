// The camera, the button bar and the input handlers driven through a context of plain components:
// no window, no scene folder, no change of directory.
#include <gtest/gtest.h>

#include <cmath>

#include "navigation/button_bar.h"
#include "navigation/camera.h"
#include "navigation/input.h"
#include "support/plain_context.h"

namespace {

class NavigationContext : public ::testing::Test {
 protected:
  NavigationContext() {
    plain.Application.CursorPosHook = [this] {
      const ui::Form& f = plain.Frame;
      return ui::Point{f.Left + cursor.X, f.Top + f.Height - f.ClientHeight + cursor.Y};
    };
  }
  ViewerState& State() { return plain.State; }
  const std::string& SceneStatus() { return plain.StatusBar.Panels[3].Text; }

  test::PlainContext plain;
  ViewerContext& context = plain.Context;
  ui::Point cursor;  // in panel coordinates
};

TEST_F(NavigationContext, TheCameraOrbitsTheLookAtPointAndShowsItsFigures) {
  struct Case {
    float yaw, pitch, dist;
    gfx::Vec3 look_at;
    gfx::Vec3 eye;
    const char* caption;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 2.0f, {1, 2, 3}, {1, 2, 1}, "2.00/1.00/1.00"},
      {0.0f, 0.5f, 4.0f, {0, 0, 0}, {0, 1.917702f, -3.510330f}, "4.00/0.00/-3.51"},
      {3.14159265f, 0.0f, 1.0f, {0, 0, 0}, {0, 0, 1}, "1.00/0.00/1.00"},
  };
  for (const Case& c : cases) {
    State().Yaw = c.yaw;
    State().Pitch = c.pitch;
    State().Dist = c.dist;
    State().LookAt = c.look_at;
    UpdateCamera(context);
    EXPECT_NEAR(State().Eye.x, c.eye.x, 1e-5) << c.caption;
    EXPECT_NEAR(State().Eye.y, c.eye.y, 1e-5) << c.caption;
    EXPECT_NEAR(State().Eye.z, c.eye.z, 1e-5) << c.caption;
    EXPECT_EQ(plain.CameraLabel.Caption, c.caption);
    // The light runs 1.2 radians ahead of the camera and falls more steeply as the camera rises.
    EXPECT_NEAR(State().LightVector.x, -std::cos(c.yaw + 1.2), 1e-6) << c.caption;
    EXPECT_NEAR(State().LightVector.y, -0.4 - 1.5 * c.pitch, 1e-6) << c.caption;
  }
}

TEST_F(NavigationContext, ButtonBarRowArithmeticAndStripEdges) {
  struct Case {
    int x, y, row;
  };
  const Case cases[] = {
      {620, 20, 0},  {620, 14, 0},  {620, 0, 0},   {620, 54, 0},  {620, 55, 1},   {620, 214, 4},
      {620, 250, 5}, {620, -30, -1}, {601, 30, 0}, {639, 30, 0},  {600, 30, kNoButtonRow},
      {640, 30, kNoButtonRow}, {0, 30, kNoButtonRow}, {620, 100000, 2499},
  };
  for (const Case& c : cases) {
    cursor = {c.x, c.y};
    EXPECT_EQ(UpdateButtonBar(context), c.row) << c.x << "," << c.y;
  }
  // The row is measured from the bottom of the frame less the client height, wherever the frame is.
  plain.Frame.SetBounds(-50, 900, 640, 540);
  cursor = {620, 55};
  EXPECT_EQ(UpdateButtonBar(context), 1);
}

TEST_F(NavigationContext, KeysAndBarPressesChooseScenesThatAreNotThere) {
  FormKeyUp(context, ui::key::F(3));
  EXPECT_EQ(State().SceneGroup, 3);
  EXPECT_EQ(State().SceneId, 30);
  EXPECT_EQ(SceneStatus(), "Scene:NULL");
  FormKeyUp(context, ui::key::Numpad(4));
  EXPECT_EQ(State().SceneId, 34);
  cursor = {620, 100};  // row 2 of the bar
  Panel1MouseDown(context);
  EXPECT_EQ(State().SceneId, 32);
  EXPECT_TRUE(State().Dragging);
  EXPECT_EQ(SceneStatus(), "Scene:NULL");
  EXPECT_TRUE(plain.Memo.Lines.empty());
}

TEST_F(NavigationContext, DragWheelAndGrab) {
  ViewerState& s = State();
  cursor = {300, 300};  // off the bar
  s.MouseX = s.MouseY = 100;
  Panel1MouseDown(context);
  Panel1MouseMove(context, ui::ssLeft, 110, 300);
  EXPECT_EQ(s.Pitch, 1.57f);
  EXPECT_FLOAT_EQ(s.Yaw, 0.1f);
  EXPECT_FALSE(plain.CameraLabel.Caption.empty());  // the camera was updated
  Panel1MouseUp(context);
  s.Dist = 9.95f;
  FormMouseWheelDown(context);
  EXPECT_EQ(s.Dist, 10.0f);
  s.Dist = 1.05f;
  FormMouseWheelUp(context);
  EXPECT_EQ(s.Dist, 1.0f);
  s.HoverActive = true;
  s.HoverPoint = 3;
  Panel1MouseDown(context);
  EXPECT_TRUE(s.Grabbing);
  EXPECT_EQ(s.GrabbedPoint, 3);
  Panel1MouseMove(context, ui::ssLeft, 140, 300);  // 30 pixels
  EXPECT_FLOAT_EQ(s.MorphSpeed, 2.0f);
  Panel1MouseUp(context);
  EXPECT_EQ(s.GrabbedPoint, 0);
}

}  // namespace
