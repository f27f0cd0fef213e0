#include "platform/gfx/pipeline/draw_call.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/index_bounds.h"

namespace gfx::pipeline {

namespace {

// More primitives than any buffer the device accepts could hold: refused before any work.
constexpr unsigned kMaxPrimitives = 1u << 26;
// Triangle corners one task of the pool resolves through the indices.
constexpr std::size_t kCornersPerTask = 3 * 8192;

// corners[i] = the i-th of n 16-bit indices at bytes, less low (wrapping below it), for a list of
// triangles, whose corners are the indices in order; whether all fall below count. Eight at a time where
// SSE2 allows: every corner of every indexed draw passes here.
bool ResolveListCorners(const std::byte* bytes, unsigned low, unsigned count, unsigned* corners, std::size_t n) {
  std::size_t i = 0;
  bool all = true;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), base = _mm_set1_epi32(static_cast<int>(low));
  // Unsigned comparison as signed, with the top bits flipped.
  const __m128i flip = _mm_set1_epi32(INT_MIN);
  const __m128i limit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(count)), flip);
  __m128i below = _mm_set1_epi32(-1);
  for (; i + 8 <= n; i += 8) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
    const __m128i first = _mm_sub_epi32(_mm_unpacklo_epi16(raw, zero), base);
    const __m128i second = _mm_sub_epi32(_mm_unpackhi_epi16(raw, zero), base);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(corners + i), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(corners + i + 4), second);
    below = _mm_and_si128(below, _mm_and_si128(_mm_cmplt_epi32(_mm_xor_si128(first, flip), limit),
                                               _mm_cmplt_epi32(_mm_xor_si128(second, flip), limit)));
  }
  all = _mm_movemask_epi8(below) == 0xFFFF;
#endif
  for (; i < n; ++i) {
    std::uint16_t index;
    std::memcpy(&index, bytes + 2 * i, sizeof index);
    corners[i] = index - low;
    all &= corners[i] < count;
  }
  return all;
}

// Writes the corners of triangles first .. end - 1 of a run of a type VerticesOf takes, from out on.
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

unsigned VerticesOf(PrimitiveType type, unsigned primitive_count) {
  if (primitive_count == 0 || primitive_count > kMaxPrimitives) return 0;
  switch (type) {
    case PrimitiveType::TriangleList: return primitive_count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitive_count + 2;
  }
  return 0;
}

bool AssembleTriangles(PrimitiveType type, unsigned primitive_count, std::vector<unsigned>& corners) {
  if (VerticesOf(type, primitive_count) == 0) {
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
  const std::size_t indices = VerticesOf(call.Type, call.PrimitiveCount);
  if (!state.Indices || first < state.BaseVertex || indices == 0 ||
      static_cast<std::size_t>(call.First) + indices > state.Indices->Count()) {
    corners.clear();
    return false;
  }
  corners.resize(static_cast<size_t>(call.PrimitiveCount) * 3);
  const unsigned low = first - state.BaseVertex;
  // Each corner depends on its own index alone: large draws assemble and resolve runs of them on the
  // pool's threads, along with the vertex stage (which does not read them).
  std::atomic<bool> inside{true};
  auto resolve = [&](std::size_t task) {
    const std::size_t begin = task * kCornersPerTask, end = std::min(corners.size(), begin + kCornersPerTask);
    bool all = true;
    if (call.Type == PrimitiveType::TriangleList) {
      // A list's corners are its indices in order: resolved straight from them, not assembled first.
      all = ResolveListCorners(state.Indices->Data() + 2 * (static_cast<std::size_t>(call.First) + begin), low, count,
                               corners.data() + begin, end - begin);
    } else {
      static_assert(kCornersPerTask % 3 == 0);
      AssembleRange(call.Type, static_cast<unsigned>(begin / 3), static_cast<unsigned>(end / 3), corners.data() + begin);
      for (std::size_t i = begin; i < end; ++i) {
        corners[i] = state.Indices->At(static_cast<std::size_t>(call.First) + corners[i]) - low;  // wraps below low
        all &= corners[i] < count;
      }
    }
    if (!all) inside = false;
  };
  const std::size_t tasks = (corners.size() + kCornersPerTask - 1) / kCornersPerTask;
  return RunVertexStage(state, first, count, batch, pool, {tasks, resolve, after_vertices}) && inside;
}

}  // namespace gfx::pipeline
