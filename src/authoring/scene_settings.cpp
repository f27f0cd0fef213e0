/*
 * Writes the env.ini text and reproduces the viewer's camera for framing and projection.
 * EnvironmentText formats the four control points and the CameraStart values through TextNumber.
 * FitDistance and ScreenPosition share the field of view, aspect ratio and picture size set below,
 * so their results follow those constants.
 */
#include "authoring/scene_settings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "authoring/output_files.h"
#include "environment/scene_environment.h"

namespace authoring {

namespace {
constexpr float kHalfFovY = 0.2618f;  // 15 degrees: the viewer's vertical field of view is 30
constexpr float kWidthPerHeight = 640.0f / 480.0f;
constexpr float kPictureWidth = 640.0f, kPictureHeight = 480.0f;
constexpr float kNearPlane = 0.1f, kFarPlane = 100.0f;
}  // namespace

std::string EnvironmentText(const std::array<gfx::Vec3, 4>& points, const CameraStart& camera) {
  std::string text = std::string("[") + kEnvironmentSection + "]\r\n";
  for (int i = 0; i < 4; ++i) {
    const std::string key = "CP" + std::to_string(i);
    const gfx::Vec3& p = points[static_cast<size_t>(i)];
    // Keys are CP, the point's index, then the axis: point 2's height is written as CP2Y.
    text += key + "X=" + TextNumber(p.x) + "\r\n";
    text += key + "Y=" + TextNumber(p.y) + "\r\n";
    text += key + "Z=" + TextNumber(p.z) + "\r\n";
  }
  const std::pair<const char*, float> values[] = {{"LX", camera.LookAt.x}, {"LY", camera.LookAt.y},
                                                  {"LZ", camera.LookAt.z}, {"Pitch", camera.Pitch},
                                                  {"Yaw", camera.Yaw},     {"Dist", camera.Dist}};
  for (const auto& [key, value] : values) text += std::string(key) + "=" + TextNumber(value) + "\r\n";
  return text;
}

float FitDistance(float half_height, float half_width) {
  const float tan_y = std::tan(kHalfFovY), tan_x = tan_y * kWidthPerHeight;
  // The larger distance wins, so whichever dimension needs more room decides. With tan 15 degrees
  // about 0.268, a half height of 1 needs 1 / (0.64 * 0.268), about 5.83.
  return std::max(half_height / (0.64f * tan_y), half_width / (0.6f * tan_x));
}

std::optional<std::array<float, 2>> ScreenPosition(const CameraStart& camera, gfx::Vec3 point) {
  // The eye as the viewer's orbit camera places it.
  const float cp = std::cos(camera.Pitch);
  // The eye sits Dist from LookAt, raised by sin(Pitch) and pulled back along the yaw direction;
  // at Yaw 0 it lies on the -z side, looking towards +z.
  const gfx::Vec3 eye{camera.LookAt.x - camera.Dist * std::sin(camera.Yaw) * cp, camera.LookAt.y + std::sin(camera.Pitch) * camera.Dist,
                      camera.LookAt.z - camera.Dist * std::cos(camera.Yaw) * cp};
  const gfx::Matrix view = gfx::MatrixLookAtLH(eye, camera.LookAt, {0, 1, 0});
  const gfx::Matrix projection = gfx::MatrixPerspectiveFovLH(2.0f * kHalfFovY, kWidthPerHeight, kNearPlane, kFarPlane);
  const gfx::Vec4 clip = gfx::Transform(point, gfx::MatrixMultiply(view, projection));
  // Rejects w below the near plane (a NaN w fails the comparison) and non-finite x or y.
  if (!(clip.w >= kNearPlane) || !std::isfinite(clip.x) || !std::isfinite(clip.y)) return std::nullopt;
  // x/w in -1..1 maps to 0..640, and y is flipped so that +1 is the top row; the centre of view
  // lands on (320, 240).
  return std::array<float, 2>{(clip.x / clip.w + 1.0f) * 0.5f * kPictureWidth, (1.0f - clip.y / clip.w) * 0.5f * kPictureHeight};
}

}  // namespace authoring
