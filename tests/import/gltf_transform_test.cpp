/*
 * Checks that a glTF node's translation, rotation and scale become a placer that maps points and
 * normals into the viewer's z-mirrored space and reports whether triangle winding must be
 * reversed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <tiny_gltf.h>

#include "import/gltf_transform.h"

namespace {

struct PlacementCase {
  const char* Name;
  std::vector<double> Translation, Rotation, Scale;  // glTF node properties; empty: absent
  gfx::Vec3 Point, Placed;                            // a point and where it lands in the viewer's space
  gfx::Vec3 Normal, PlacedNormal;
  bool Reversed;  // faces turned round
};

// Node transforms in glTF's order (scale, then rotation, then translation), then the z mirror.
TEST(GltfTransform, PlacesPointsAndNormalsInTheViewersSpace) {
  // s is the cosine and sine of 45 degrees, so the rotation (0, s, 0, s) in x, y, z, w order is a
  // quarter turn about y: (1, 0, 0) turns to (0, 0, -1), which the z mirror makes (0, 0, 1).
  const double s = std::sqrt(0.5);
  const float f = static_cast<float>(s);
  const PlacementCase cases[] = {
      {"none", {}, {}, {}, {1, 2, 3}, {1, 2, -3}, {0, 0, 1}, {0, 0, -1}, true},
      {"moved", {1, 0, -2}, {}, {}, {1, 2, 3}, {2, 2, -1}, {0, 1, 0}, {0, 1, 0}, true},
      {"a quarter turn about y", {}, {0, s, 0, s}, {}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, true},
      {"stretched in x: normals stay perpendicular", {}, {}, {2, 1, 1}, {1, 1, 0}, {2, 1, 0},
       {f, f, 0}, {static_cast<float>(1 / std::sqrt(5.0)), static_cast<float>(2 / std::sqrt(5.0)), 0}, true},
      {"mirrored in x: the winding already turned", {}, {}, {-1, 1, 1}, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, false},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.Name);
    tinygltf::Node node;
    node.translation = c.Translation;
    node.rotation = c.Rotation;
    node.scale = c.Scale;
    // Composing with the identity places the node as a root with no parent.
    const gltf::Placer place(gltf::Multiply(gltf::kIdentity, gltf::LocalMatrix(node)));
    const float point[3] = {c.Point.x, c.Point.y, c.Point.z}, normal[3] = {c.Normal.x, c.Normal.y, c.Normal.z};
    // Normals go through the inverse transpose: (f, f, 0) under a stretch of 2 in x becomes (f/2,
    // f, 0), normalized to (1, 2, 0)/sqrt 5.
    const gfx::Vec3 p = place.Position(point), n = place.Normal(normal);
    EXPECT_NEAR(p.x, c.Placed.x, 1e-6);
    EXPECT_NEAR(p.y, c.Placed.y, 1e-6);
    EXPECT_NEAR(p.z, c.Placed.z, 1e-6);
    EXPECT_NEAR(n.x, c.PlacedNormal.x, 1e-6);
    EXPECT_NEAR(n.y, c.PlacedNormal.y, 1e-6);
    EXPECT_NEAR(n.z, c.PlacedNormal.z, 1e-6);
    // The z mirror flips handedness; a scale that also mirrors x flips it back, so that case keeps
    // its winding.
    EXPECT_EQ(place.ReverseWinding(), c.Reversed);
  }
}

}  // namespace
