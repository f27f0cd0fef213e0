#pragma once
// How an imported model is sized and seen: one uniform factor that brings the model and its key
// shapes into the viewer's picture, the starting camera, and control points a person can grab.
#include <array>
#include <optional>
#include <vector>

#include "authoring/scene_settings.h"
#include "formats/xfile/xfile.h"
#include "platform/gfx/math.h"

namespace gltf {

struct Bounds {
  gfx::Vec3 Min{0, 0, 0}, Max{0, 0, 0};
  gfx::Vec3 Centre() const { return (Min + Max) * 0.5f; }
  gfx::Vec3 Half() const { return (Max - Min) * 0.5f; }
};

// The box around every position of every shape.
Bounds BoundsOf(const std::vector<std::vector<gfx::Vec3>>& shapes);

// The starting camera's distance once the model is scaled: the middle of the wheel's range (1 to
// 10), so that the wheel moves nearer and farther from there, and far inside the far plane.
inline constexpr float kStartDistance = 5.0f;

// The uniform factor that frames a model of these bounds from kStartDistance; 1 for a model without
// extent.
double FitScale(const Bounds& bounds);

// The camera that looks at the middle of the bounds from the front (the viewer's camera at yaw 0
// looks along +z), or from the left side when the model is much deeper than wide, a little from
// above, from where all of it shows.
authoring::CameraStart FrameBounds(const Bounds& bounds);

// Points on the mesh's surface a control point may sit on: its vertices, the middles of its faces and,
// when the faces are few, points spread over each of them.
std::vector<gfx::Vec3> SurfacePoints(const xfile::XMesh& mesh);

// The middle of what the shapes move away from the base, each vertex weighted by how far it moves;
// nothing when they move nothing.
std::optional<gfx::Vec3> MovedCentre(const std::vector<gfx::Vec3>& base, const std::vector<const std::vector<gfx::Vec3>*>& shapes);

// Where a control point would like to be: the surface point nearest Near when set, otherwise the one
// farthest along Direction, ties broken towards the middle of the tied points.
struct PointWish {
  gfx::Vec3 Direction{0, 1, 0};
  std::optional<gfx::Vec3> Near;
};

inline constexpr float kMinPointSpacing = 60.0f;  // pixels on the viewer's picture

// The four control points among the surface points, in order, each as near its wish as the earlier
// ones allow: at least kMinPointSpacing pixels from each of them on the picture from the camera, or,
// where the model is too small for that, as far from them as the surface gives.
// The top, front, left and right as the camera sees them.
std::array<PointWish, 4> ExtremeWishes(const authoring::CameraStart& camera);

std::array<gfx::Vec3, 4> ChooseControlPoints(const std::vector<gfx::Vec3>& surface, const std::array<PointWish, 4>& wishes,
                                             const authoring::CameraStart& camera);

}  // namespace gltf
