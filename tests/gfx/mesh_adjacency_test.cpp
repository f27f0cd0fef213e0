// Face adjacency and the material order of a mesh's faces: who borders whom across an edge (seams,
// edges run the same way, edges of three faces, degenerate edges) and which faces come first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/mesh.h"
#include "platform/gfx/reference/reference_device.h"

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Vertices 0-3 at distinct points; vertices 4 and 5 at the points of 1 and 2 (a seam).
std::vector<std::uint32_t> AdjacencyOf(const std::vector<std::uint32_t>& indices) {
  gfx::MeshData data;
  const gfx::Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const gfx::Vec3& p : points) data.Vertices.push_back({p, {0, 0, -1}, 0, 0});
  data.Indices = indices;
  data.FaceMaterials.assign(indices.size() / 3, 0);
  auto device = gfx::ReferenceDevice::Create(4, 4);
  std::string error;
  auto mesh = gfx::Mesh::Create(*device, std::move(data), &error);
  if (!mesh) ADD_FAILURE() << error;
  return mesh ? mesh->GenerateAdjacency() : std::vector<std::uint32_t>{};
}

TEST(MeshAdjacency, FacesBorderWhereTheyRunAnEdgeBetweenTheSamePointsTheOtherWay) {
  const struct {
    const char* what;
    std::vector<std::uint32_t> indices, adjacency;
  } cases[] = {
      {"one shared edge", {0, 1, 2, 2, 1, 3}, {kNone, 1, kNone, 0, kNone, kNone}},
      {"the edge run the same way", {0, 1, 2, 3, 1, 2}, {kNone, kNone, kNone, kNone, kNone, kNone}},
      {"a seam: other vertices at the same points", {0, 1, 2, 5, 4, 3}, {kNone, 1, kNone, 0, kNone, kNone}},
      {"three faces on one edge: the first pair", {0, 1, 2, 2, 1, 3, 3, 2, 1}, {kNone, 1, kNone, 0, kNone, kNone, kNone, kNone, kNone}},
      {"a face folded on itself borders another, not itself", {0, 1, 0, 0, 1, 2}, {kNone, 1, kNone, 0, kNone, kNone}},
      {"an edge between two vertices at one point joins nothing", {0, 1, 4, 4, 1, 2}, {kNone, kNone, kNone, kNone, kNone, kNone}},
  };
  for (const auto& c : cases) EXPECT_EQ(AdjacencyOf(c.indices), c.adjacency) << c.what;
}

TEST(MeshAdjacency, ManyFacesOnOneEdgePairInFaceOrder) {
  // Faces 0 .. n-1 run 0 -> 1, faces n .. 2n-1 run 1 -> 0: face f borders face f + n.
  constexpr std::uint32_t kHalf = 50000;
  std::vector<std::uint32_t> indices;
  for (std::uint32_t f = 0; f < kHalf; ++f) indices.insert(indices.end(), {0, 1, 2});
  for (std::uint32_t f = 0; f < kHalf; ++f) indices.insert(indices.end(), {1, 0, 3});
  const std::vector<std::uint32_t> adjacency = AdjacencyOf(indices);
  ASSERT_EQ(adjacency.size(), indices.size());
  for (std::uint32_t f = 0; f < kHalf; ++f) {
    ASSERT_EQ(adjacency[3 * f], f + kHalf) << f;
    ASSERT_EQ(adjacency[3 * (f + kHalf)], f) << f;
  }
}

TEST(MeshFaceOrder, FacesSortByMaterialKeepingTheirOrderWithinOne) {
  const struct {
    std::vector<std::uint32_t> materials, order;
  } cases[] = {
      {{}, {}},
      {{0, 0, 0}, {0, 1, 2}},
      {{3, 0, 3, 1, 2, 0}, {1, 5, 3, 4, 0, 2}},
      {{70000, 5, 70000, 0}, {3, 1, 0, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(gfx::FaceOrderByMaterial(c.materials), c.order);
}

}  // namespace
