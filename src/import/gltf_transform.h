#pragma once
// Node transforms of a glTF scene, and the way from glTF's right-handed space into the viewer's
// left-handed one.
#include <array>

#include "platform/gfx/math.h"

namespace tinygltf {
class Node;
}

namespace gltf {

// A glTF matrix: column-major, column vectors.
using Mat4 = std::array<double, 16>;
inline constexpr Mat4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Mat4 Multiply(const Mat4& a, const Mat4& b);

// The node's own transform: its matrix, or translation * rotation * scale.
Mat4 LocalMatrix(const tinygltf::Node& node);

// Where a mesh lands: positions by the world matrix, normals by its inverse transpose (normalised);
// both then mirrored in z.
class Placer {
 public:
  explicit Placer(const Mat4& world);
  // A mirroring transform turns the faces round itself; the z mirror turns them once more.
  bool ReverseWinding() const { return det_ >= 0; }
  gfx::Vec3 Position(const float* xyz) const;
  gfx::Vec3 Normal(const float* xyz) const;

 private:
  Mat4 m_;
  std::array<double, 9> n_{};
  double det_ = 1;
};

}  // namespace gltf
