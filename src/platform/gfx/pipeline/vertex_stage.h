#pragma once
// The vertex stage both devices share: fetch, transform and light, per vertex.
#include <vector>

#include "platform/gfx/device_base.h"
#include "platform/gfx/pipeline/uninitialised_allocator.h"

namespace os {
class ThreadPool;
}

namespace gfx::pipeline {

// A vertex after the vertex stage. Untransformed vertices are in clip space (x, y, z, w); screen
// vertices keep their pixel position in x, y, z and carry 1 / rhw in w.
struct ClipVertex {
  float x, y, z, w;
  float r, g, b, a;  // diffuse colour and alpha, 0..1
  float sr, sg, sb;  // specular colour, 0..1
  float u, v;
};

struct VertexBatch {
  // Not zeroed when the batch grows: the stage writes every field of every vertex it hands out.
  std::vector<ClipVertex, UninitialisedAllocator<ClipVertex>> Vertices;  // vertex i of the batch is stream vertex First + i
  unsigned First = 0;
  bool Screen = false;  // the vertices are already on the screen
};

// The camera position in world space, from a view matrix made of a rotation and a translation.
Vec3 EyeFromView(const Matrix& view);

// Whether the stream holds vertices first .. first + count - 1 whole, in a format the stage reads.
bool StreamHolds(const DeviceState& state, unsigned first, unsigned count);

// Runs the stage for stream vertices first .. first + count - 1 with the device's current state.
// False when the vertex format or stride is unusable or the range lies outside the stream. With a pool,
// large batches are spread over its threads (the result is the same).
bool RunVertexStage(const DeviceState& state, unsigned first, unsigned count, VertexBatch& batch,
                    os::ThreadPool* pool = nullptr);

}  // namespace gfx::pipeline
