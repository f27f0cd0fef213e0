#pragma once
// The vertex stage's common case eight vertices at a time with AVX2, where the processor has it (asked
// at run time): untransformed vertices with normals, lit by directional lights only. Every value is
// worked out with the scalar stage's operations in its order, without fused multiply-adds, so the
// vertices come out the same bits.
#include <cstddef>

#include "platform/gfx/pipeline/vertex_stage.h"

namespace gfx::pipeline {

// An enabled light as the stage uses it.
struct ActiveLight {
  const Light* light;
  Vec3 to_light;  // directional lights: the unit vector towards the light
};

struct LitVertexInputs {
  const std::byte* data = nullptr;  // vertex i of the batch at data + (first + i) x stride
  std::size_t stride = 0;
  unsigned first = 0;
  int position = 0, normal = 0, tex = -1;  // byte offsets in a vertex; no texture coordinates below zero
  Matrix world_view_projection, world;
  Vec3 eye;
  const Material* material = nullptr;
  float alpha = 1;  // every vertex's, from the material
  bool specular = false;
  const ActiveLight* lights = nullptr;  // all directional
  std::size_t light_count = 0;
};

// Writes the batch's vertices begin .. begin + n - 1 into out, for the largest multiple n of eight up to
// end - begin, and returns n; none where the processor lacks AVX2. The scalar stage does the rest.
unsigned LightVerticesWide(const LitVertexInputs& in, unsigned begin, unsigned end, ClipVertex* out);

}  // namespace gfx::pipeline
