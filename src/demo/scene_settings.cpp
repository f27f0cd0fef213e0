#include "demo/scene_settings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "demo/output_files.h"
#include "environment/scene_environment.h"

namespace demo {

namespace {
constexpr float kHalfFovY = 0.2618f;  // 15 degrees: the viewer's vertical field of view is 30
constexpr float kWidthPerHeight = 640.0f / 480.0f;
}  // namespace

std::string EnvironmentText(const std::array<gfx::Vec3, 4>& points, const CameraStart& camera) {
  std::string text = std::string("[") + kEnvironmentSection + "]\r\n";
  for (int i = 0; i < 4; ++i) {
    const std::string key = "CP" + std::to_string(i);
    const gfx::Vec3& p = points[static_cast<size_t>(i)];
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
  return std::max(half_height / (0.64f * tan_y), half_width / (0.6f * tan_x));
}

}  // namespace demo
