#include "platform/gfx/pipeline/draw_call.h"

#include <algorithm>
#include <atomic>

#include "platform/gfx/index_bounds.h"

namespace gfx::pipeline {

namespace {

// More primitives than any buffer the device accepts could hold: refused before any work.
constexpr unsigned kMaxPrimitives = 1u << 26;
// Triangle corners one task of the pool resolves through the indices.
constexpr std::size_t kCornersPerTask = 3 * 8192;

}  // namespace

unsigned VerticesOf(PrimitiveType type, unsigned primitive_count) {
  if (primitive_count == 0 || primitive_count > kMaxPrimitives) return 0;
  switch (type) {
    case PrimitiveType::TriangleList: return primitive_count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitive_count + 2;
  }
  return 0;
}

namespace {

bool Assemblable(PrimitiveType type, unsigned primitive_count) {
  return primitive_count != 0 && primitive_count <= kMaxPrimitives &&
         (type == PrimitiveType::TriangleList || type == PrimitiveType::TriangleStrip ||
          type == PrimitiveType::TriangleFan);
}

// Writes the corners of triangles first .. end - 1 of a run of a type Assemblable takes, from out on.
void AssembleRange(PrimitiveType type, unsigned first, unsigned end, unsigned* out) {
  switch (type) {
    case PrimitiveType::TriangleList:
      for (unsigned i = first; i < end; ++i, out += 3) out[0] = 3 * i, out[1] = 3 * i + 1, out[2] = 3 * i + 2;
      break;
    case PrimitiveType::TriangleStrip:
      // Every second triangle of a strip is turned round to keep the winding.
      for (unsigned i = first; i < end; ++i, out += 3)
        out[0] = i, out[1] = i % 2 == 0 ? i + 1 : i + 2, out[2] = i % 2 == 0 ? i + 2 : i + 1;
      break;
    case PrimitiveType::TriangleFan:
      for (unsigned i = first; i < end; ++i, out += 3) out[0] = 0, out[1] = i + 1, out[2] = i + 2;
      break;
  }
}

}  // namespace

bool AssembleTriangles(PrimitiveType type, unsigned primitive_count, std::vector<unsigned>& corners) {
  if (!Assemblable(type, primitive_count)) {
    corners.clear();
    return false;
  }
  // Not cleared first: a vector reused at the same size is not filled twice.
  corners.resize(static_cast<size_t>(primitive_count) * 3);
  AssembleRange(type, 0, primitive_count, corners.data());
  return true;
}

bool IndexRange(const DeviceState& state, PrimitiveType type, unsigned start_index, unsigned primitive_count,
                unsigned& low, unsigned& high) {
  const auto& indices = state.Indices;
  const std::size_t count = VerticesOf(type, primitive_count);
  if (!indices || count == 0 || static_cast<std::size_t>(start_index) + count > indices->Count()) return false;
  const IndexBounds bounds = BoundsOfIndices(indices->Data() + 2 * static_cast<std::size_t>(start_index), count);
  low = bounds.Low, high = bounds.High;
  return true;
}

bool DrawnVertices(const DeviceState& state, const DrawCall& call, unsigned& first, unsigned& count) {
  if (!call.Indexed) {
    first = call.First;
    count = VerticesOf(call.Type, call.PrimitiveCount);
    return count != 0 && StreamHolds(state, first, count);
  }
  unsigned low = 0, high = 0;
  if (!IndexRange(state, call.Type, call.First, call.PrimitiveCount, low, high)) return false;
  first = state.BaseVertex + low;
  count = high - low + 1;
  return first >= state.BaseVertex && StreamHolds(state, first, count);  // no overflow
}

bool ProcessDraw(const DeviceState& state, PrimitiveType type, unsigned start_vertex, unsigned primitive_count,
                 VertexBatch& batch, std::vector<unsigned>& corners, os::ThreadPool* pool,
                 const AfterVertices& after_vertices) {
  return AssembleTriangles(type, primitive_count, corners) &&
         RunVertexStage(state, start_vertex, VerticesOf(type, primitive_count), batch, pool,
                        {0, nullptr, after_vertices});
}

bool ProcessIndexedDraw(const DeviceState& state, PrimitiveType type, unsigned start_index,
                        unsigned primitive_count, VertexBatch& batch, std::vector<unsigned>& corners,
                        os::ThreadPool* pool) {
  // The range is taken from the indices themselves, so a wrong hint from the caller cannot misdraw.
  const DrawCall call{true, type, start_index, primitive_count};
  unsigned first = 0, count = 0;
  return DrawnVertices(state, call, first, count) &&
         ProcessIndexedDraw(state, call, first, count, batch, corners, pool);
}

bool ProcessIndexedDraw(const DeviceState& state, const DrawCall& call, unsigned first, unsigned count,
                        VertexBatch& batch, std::vector<unsigned>& corners, os::ThreadPool* pool,
                        const AfterVertices& after_vertices) {
  if (!state.Indices || first < state.BaseVertex || !Assemblable(call.Type, call.PrimitiveCount) ||
      static_cast<std::size_t>(call.First) + VerticesOf(call.Type, call.PrimitiveCount) > state.Indices->Count()) {
    corners.clear();
    return false;
  }
  corners.resize(static_cast<size_t>(call.PrimitiveCount) * 3);
  const unsigned low = first - state.BaseVertex;
  // Each corner depends on its own index alone: large draws assemble and resolve runs of them on the
  // pool's threads, along with the vertex stage (which does not read them).
  std::atomic<bool> inside{true};
  auto resolve = [&](std::size_t task) {
    const std::size_t end = std::min(corners.size(), (task + 1) * kCornersPerTask);
    static_assert(kCornersPerTask % 3 == 0);
    AssembleRange(call.Type, static_cast<unsigned>(task * kCornersPerTask / 3), static_cast<unsigned>(end / 3),
                  corners.data() + task * kCornersPerTask);
    bool all = true;
    for (std::size_t i = task * kCornersPerTask; i < end; ++i) {
      corners[i] = state.Indices->At(static_cast<std::size_t>(call.First) + corners[i]) - low;  // wraps below low
      all &= corners[i] < count;
    }
    if (!all) inside = false;
  };
  const std::size_t tasks = (corners.size() + kCornersPerTask - 1) / kCornersPerTask;
  return RunVertexStage(state, first, count, batch, pool, {tasks, resolve, after_vertices}) && inside;
}

}  // namespace gfx::pipeline
