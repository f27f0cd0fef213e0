/*
 * Handles the main window's mouse, wheel and key events by changing the shared viewer state.
 * Dragging orbits, pans or zooms the camera and recomputes it, and grabbing a hovered point sets
 * the morph speed from the cursor's movement. Keys and bar rows choose a scene. MouseX and MouseY
 * keep the last position, so each move works from the difference.
 */
#include "navigation/input.h"

#include <cmath>

#include "state/viewer_context.h"
#include "navigation/button_bar.h"
#include "navigation/camera.h"
#include "navigation/scene_loader.h"

namespace {

constexpr double kTurnPerPixel = 0.01;
constexpr float kPitchLimit = 1.57f;
constexpr double kQuarterTurn = 1.57;  // the pan runs sideways to the view, as far as 1.57 makes it
constexpr float kWheelStep = 0.1f;
constexpr float kMinDist = 1.0f, kMaxDist = 10.0f;
constexpr double kGrabSpeedPerPixel = 1.0 / 30.0;
constexpr float kGrabSpeedCap = 2.5f, kGrabSpeedFast = 3.5f;
constexpr int kFirstGroupKeyGroups = 5;  // F1 .. F5
constexpr int kKeypadScenes = 5;         // keypad 0 .. 4

}  // namespace

void Panel1MouseDown(ViewerContext& context) {
  ViewerState& s = context.State;
  // A press over a hovered point grabs that point instead of starting a camera drag.
  if (s.HoverActive) {
    s.Grabbing = true;
    s.GrabbedPoint = s.HoverPoint;
  } else {
    s.Dragging = true;
  }
  const int row = UpdateButtonBar(context);
  // Rows past the bar's buttons still select a scene index; a number that large names no folder.
  if (row != kNoButtonRow && row >= 0 && row < 1000) SelectScene(context, s.SceneGroup, row);
}

void Panel1MouseMove(ViewerContext& context, ui::ShiftState shift, int x, int y) {
  ViewerState& s = context.State;
  const double dx = static_cast<double>(x) - s.MouseX, dy = static_cast<double>(y) - s.MouseY;
  if (s.Dragging) {
    if (shift & ui::ssLeft) {
      s.Pitch = static_cast<float>(s.Pitch + dy * kTurnPerPixel);
      if (s.Pitch > kPitchLimit) s.Pitch = kPitchLimit;
      // The comparison is negated so that a NaN pitch is also set to the lower limit.
      if (!(s.Pitch >= -kPitchLimit)) s.Pitch = -kPitchLimit;
      s.Yaw = static_cast<float>(s.Yaw + dx * kTurnPerPixel);
    }
    // With Shift held, the right button does not pan.
    if ((shift & ui::ssRight) && !(shift & ui::ssShift)) {
      s.LookAt.y = static_cast<float>(s.LookAt.y - dy * kTurnPerPixel);
      s.LookAt.x = static_cast<float>(s.LookAt.x + std::sin(s.Yaw + kQuarterTurn) * dx * kTurnPerPixel);
      s.LookAt.z = static_cast<float>(s.LookAt.z + std::cos(s.Yaw + kQuarterTurn) * dx * kTurnPerPixel);
    }
    // The middle button changes Dist with no clamp to kMinDist or kMaxDist, unlike the wheel.
    if (shift & ui::ssMiddle) s.Dist = static_cast<float>(s.Dist + dy * kTurnPerPixel);
    UpdateCamera(context);
  }
  if (s.Grabbing) {
    // Example: a move of 3 and 4 pixels gives 1 + 5/30 ≈ 1.17. Any speed above 2.5, reached past
    // 45 pixels, jumps to 3.5.
    s.MorphSpeed = static_cast<float>(1.0 + std::sqrt(dx * dx + dy * dy) * kGrabSpeedPerPixel);
    if (s.MorphSpeed > kGrabSpeedCap) s.MorphSpeed = kGrabSpeedFast;
  }
  s.MouseX = x;
  s.MouseY = y;
}

void Panel1MouseUp(ViewerContext& context) {
  ViewerState& s = context.State;
  s.Dragging = false;
  s.Grabbing = false;
  s.GrabbedPoint = 0;
}

void FormMouseWheelDown(ViewerContext& context) {
  ViewerState& s = context.State;
  s.Dist = s.Dist + kWheelStep;
  if (s.Dist > kMaxDist) s.Dist = kMaxDist;
  UpdateCamera(context);
}

void FormMouseWheelUp(ViewerContext& context) {
  ViewerState& s = context.State;
  s.Dist = s.Dist - kWheelStep;
  if (!(s.Dist >= kMinDist)) s.Dist = kMinDist;
  UpdateCamera(context);
}

void SelectScene(ViewerContext& context, int group, int index) {
  ViewerState& s = context.State;
  s.SceneGroup = group;
  s.SceneIndex = index;
  // Example: group 2 and index 3 give scene 23.
  s.SceneId = group * 10 + index;
  LoadScene(context, s.SceneId);
}

void FormKeyUp(ViewerContext& context, ui::KeyCode key) {
  // F-keys start a group at index 0, and keypad digits change the index within the current group.
  for (int group = 1; group <= kFirstGroupKeyGroups; ++group)
    if (key == ui::key::F(group)) return SelectScene(context, group, 0);
  for (int index = 0; index < kKeypadScenes; ++index)
    if (key == ui::key::Numpad(index)) return SelectScene(context, context.State.SceneGroup, index);
}
