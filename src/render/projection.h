#pragma once
// Where the origin of the current world transform lands on the 640 x 480 panel.
#include <optional>

#include "platform/gfx/device.h"

struct ScreenPoint {
  int X = 0, Y = 0;
};

// Nothing when the point is behind the eye, or so close before it that its depth is -1 or less (or
// the transforms are not finite). A point beyond the far plane still has a screen position: its depth
// truncates to 1 or more, which stays below w for any far plane past 1.
std::optional<ScreenPoint> ProjectWorldOrigin(const gfx::Device& device);
