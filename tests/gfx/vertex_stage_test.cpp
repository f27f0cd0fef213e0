#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/gfx/pipeline/vertex_stage.h"
#include "platform/gfx/vertex_format.h"

// Lit vertices are worked out eight at a time where the processor allows and one at a time for the rest
// of a batch: a batch gives each vertex the same bits as a batch of that vertex alone. Directional lights
// of every direction, with and without the specular term, materials of several powers, normals of zero
// length, a vertex at the eye and one not a number, and a camera that turns and projects.
namespace {

struct MeshVertex {
  float x, y, z, nx, ny, nz, u, v;
};

TEST(GfxVertexStage, VerticesLitTogetherMatchVerticesLitAlone) {
  std::mt19937 random(9);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  constexpr unsigned kVertices = 45;  // five groups of eight and five more
  const gfx::Vec3 eye{0.5f, 1.5f, -4.0f};
  std::vector<MeshVertex> vertices(kVertices);
  for (MeshVertex& v : vertices) v = {unit(random), unit(random), unit(random), unit(random), unit(random),
                                      unit(random), unit(random), unit(random)};
  vertices[3].nx = vertices[3].ny = vertices[3].nz = 0.0f;  // no direction
  vertices[12].x = eye.x, vertices[12].y = eye.y, vertices[12].z = eye.z;  // nothing towards the eye
  vertices[20].ny = std::numeric_limits<float>::quiet_NaN();

  gfx::DeviceState state;
  state.Fvf = gfx::kFvfMesh;
  state.Stride = sizeof(MeshVertex);
  state.Stream = std::make_shared<gfx::VertexBuffer>(vertices.size() * sizeof(MeshVertex), gfx::kFvfMesh);
  std::memcpy(state.Stream->Lock(0, 0), vertices.data(), vertices.size() * sizeof(MeshVertex));
  state.Stream->Unlock();
  state.World = gfx::MatrixRotationY(0.7f);
  state.World.m[3][0] = 0.25f;
  state.View = gfx::MatrixLookAtLH(eye, {0, 0, 0}, {0, 1, 0});
  state.Projection = gfx::MatrixPerspectiveFovLH(0.8f, 4.0f / 3.0f, 0.1f, 100.0f);
  state.RenderStates[static_cast<size_t>(gfx::RenderState::Lighting)] = 1;
  state.CurrentMaterial.Diffuse = {0.8f, 0.6f, 0.4f, 0.9f};
  state.CurrentMaterial.Ambient = {0.2f, 0.3f, 0.1f, 1.0f};
  state.CurrentMaterial.Specular = {0.9f, 0.9f, 0.7f, 1.0f};
  state.CurrentMaterial.Emissive = {0.05f, 0.0f, 0.1f, 0.0f};
  for (unsigned i = 0; i < 3; ++i) {
    state.Lights[i].Diffuse = {0.7f, 0.8f, 0.9f, 1.0f};
    state.Lights[i].Ambient = {0.1f, 0.1f, 0.2f, 1.0f};
    state.Lights[i].Specular = {1.0f, 0.5f, 0.25f, 1.0f};
    state.Lights[i].Direction = {unit(random), unit(random), unit(random)};
  }
  int compared = 0;
  for (const unsigned lights : {1u, 3u})
    for (const bool specular : {false, true})
      for (const float power : {0.0f, 1.0f, 12.5f}) {
        for (unsigned i = 0; i < 3; ++i) state.LightEnabled[i] = i < lights;
        state.RenderStates[static_cast<size_t>(gfx::RenderState::SpecularEnable)] = specular ? 1 : 0;
        state.CurrentMaterial.Power = power;
        gfx::pipeline::VertexBatch together, alone;
        ASSERT_TRUE(gfx::pipeline::RunVertexStage(state, 0, kVertices, together));
        for (unsigned i = 0; i < kVertices; ++i) {
          ASSERT_TRUE(gfx::pipeline::RunVertexStage(state, i, 1, alone));
          ASSERT_EQ(0, std::memcmp(&alone.Vertices[0], &together.Vertices[i], sizeof(gfx::pipeline::ClipVertex)))
              << "vertex " << i << ", " << lights << " lights, specular " << specular << ", power " << power;
        }
        if (specular) {
          EXPECT_GT(together.Vertices[0].sr + together.Vertices[1].sr + together.Vertices[2].sr, 0.0f);
        }
        ++compared;
      }
  EXPECT_EQ(compared, 12);
}

}  // namespace
