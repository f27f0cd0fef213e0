#include "import/still_model_shapes.h"

#include <algorithm>

#include "authoring/key_poses.h"
#include "import/scene_framing.h"

namespace gltf {

std::vector<std::vector<gfx::Vec3>> StillModelShapes(const std::vector<gfx::Vec3>& base) {
  const Bounds b = BoundsOf({base});
  const gfx::Vec3 half = b.Half();
  authoring::PoseFrame frame;
  frame.Centre = b.Centre();
  frame.Radius = std::max(half.x, half.z);
  frame.Bottom = b.Min.y, frame.Top = b.Max.y;
  // A flat model (no height) is posed as if it stood as tall as it is wide; the poses divide by the
  // height.
  const float extent = std::max({half.x, half.y, half.z});
  if (!(half.y > 1e-4f * extent)) {
    const float reach = extent > 0 ? extent : 1.0f;
    frame.Bottom = frame.Centre.y - reach, frame.Top = frame.Centre.y + reach;
  }
  std::vector<std::vector<gfx::Vec3>> shapes;
  for (const authoring::Pose pose : {authoring::Pose::Breathe, authoring::Pose::LeanLeft, authoring::Pose::LeanRight}) {
    std::vector<gfx::Vec3> shape;
    shape.reserve(base.size());
    for (const gfx::Vec3& p : base) shape.push_back(authoring::ApplyPose(pose, frame, p));
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

}  // namespace gltf
