#pragma once
// The vertex stage both devices share: fetch, transform and light, per vertex.
#include <cstddef>
#include <functional>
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

// Work that goes to the pool's threads in the vertex stage's loop rather than in loops of its own: each
// loop costs a wake-up of the threads and a wait for the last of them, tens of microseconds. Tasks
// independent tasks (a draw's indices), handed out with the runs of vertices, and After(begin, end) for
// each run of vertices begin .. end - 1 of the batch once the stage has written them.
using AfterVertices = std::function<void(unsigned begin, unsigned end)>;
struct AlongsideVertices {
  std::size_t Tasks = 0;
  std::function<void(std::size_t task)> Task;
  AfterVertices After;
};

// Runs the stage for stream vertices first .. first + count - 1 with the device's current state.
// False when the vertex format or stride is unusable or the range lies outside the stream (and then
// nothing of alongside is run). With a pool, large batches are spread over its threads (the result is
// the same).
bool RunVertexStage(const DeviceState& state, unsigned first, unsigned count, VertexBatch& batch,
                    os::ThreadPool* pool = nullptr, const AlongsideVertices& alongside = {});

}  // namespace gfx::pipeline
