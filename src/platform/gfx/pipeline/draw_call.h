#pragma once
// One draw call up to its triangles: the corners of each triangle and the vertex stage's output for
// the vertices they use. Shared by the reference device and by the OpenGL device's CPU vertex
// processing, so both check a call and light its vertices alike.
#include <vector>

#include "platform/gfx/pipeline/vertex_stage.h"

namespace gfx::pipeline {

// The number of stream vertices a run of primitive_count primitives of this type uses; 0 for a run
// the devices refuse (no primitives, more than any buffer could hold, an unknown type).
unsigned VerticesOf(PrimitiveType type, unsigned primitive_count);

// The vertex numbers of each triangle of a primitive run, relative to its first vertex. Strips keep
// one winding by swapping the last two corners of every second triangle. False for no primitives,
// more than any buffer could hold, or an unknown type.
bool AssembleTriangles(PrimitiveType type, unsigned primitive_count, std::vector<unsigned>& corners);

// The lowest and highest index a run of indexed primitives uses. False without indices, or when the
// run reaches past them.
bool IndexRange(const DeviceState& state, PrimitiveType type, unsigned start_index, unsigned primitive_count,
                unsigned& low, unsigned& high);

// A draw call's arguments as both devices take them.
struct DrawCall {
  bool Indexed = false;
  PrimitiveType Type = PrimitiveType::TriangleList;
  unsigned First = 0;  // the first vertex, or the first index when indexed
  unsigned PrimitiveCount = 0;
};

// The stream vertices a draw call reads, first .. first + count - 1; false for a call the devices refuse
// (no primitives, an unknown type, indices or vertices missing or out of range).
bool DrawnVertices(const DeviceState& state, const DrawCall& call, unsigned& first, unsigned& count);

// DrawPrimitive's triangles: corners index batch.Vertices. False for a call the device refuses. The
// vertex stage runs on the pool's threads where one is given, and after_vertices(begin, end) with it
// for each run of the batch's vertices it has written.
bool ProcessDraw(const DeviceState& state, PrimitiveType type, unsigned start_vertex, unsigned primitive_count,
                 VertexBatch& batch, std::vector<unsigned>& corners, os::ThreadPool* pool = nullptr,
                 const AfterVertices& after_vertices = {});
// DrawIndexedPrimitive's triangles, the indices resolved through the base vertex.
bool ProcessIndexedDraw(const DeviceState& state, PrimitiveType type, unsigned start_index,
                        unsigned primitive_count, VertexBatch& batch, std::vector<unsigned>& corners,
                        os::ThreadPool* pool = nullptr);
// The same for a call whose stream vertices DrawnVertices has found already (first .. first + count - 1),
// so that the indices are not scanned for them again. False, drawing nothing, where an index falls
// outside that range. The indices are resolved on the pool's threads in the vertex stage's loop.
bool ProcessIndexedDraw(const DeviceState& state, const DrawCall& call, unsigned first, unsigned count,
                        VertexBatch& batch, std::vector<unsigned>& corners, os::ThreadPool* pool = nullptr,
                        const AfterVertices& after_vertices = {});

}  // namespace gfx::pipeline
