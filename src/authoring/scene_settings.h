#pragma once
// The settings file of a scene (env.ini): where its camera starts and its four control points, and
// the camera distance that frames a model.
#include <array>
#include <optional>
#include <string>

#include "platform/gfx/math.h"

namespace authoring {

struct CameraStart {
  gfx::Vec3 LookAt;
  float Pitch = 0.2f, Yaw = 0.0f, Dist = 5.0f;
};

// env.ini's text: section [ENV], the control points 0 to 3, then the camera, CR LF after each line.
std::string EnvironmentText(const std::array<gfx::Vec3, 4>& points, const CameraStart& camera);

// The camera distance at which a model of the given half height and half width fills about two
// thirds of the viewer's picture height (or width, when it is wide).
float FitDistance(float half_height, float half_width);

// Where the point shows on the viewer's 640 x 480 picture (pixels, origin top left, y downwards) from
// the camera; nothing when it lies behind the eye or nearer than the near plane.
std::optional<std::array<float, 2>> ScreenPosition(const CameraStart& camera, gfx::Vec3 point);

}  // namespace authoring
