#include "platform/gfx/pipeline/draw_call.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/os/thread_pool.h"

namespace gfx::pipeline {

namespace {

// More primitives than any buffer the device accepts could hold: refused before any work.
constexpr unsigned kMaxPrimitives = 1u << 26;
// Triangle corners one task of the pool resolves through the indices.
constexpr std::size_t kCornersPerTask = 3 * 8192;

// The lowest and highest of count 16-bit indices at bytes (0xFFFF and 0 for none): eight at a time
// where SSE2 allows, since every indexed draw scans all its indices on the calling thread.
void IndexBounds(const std::byte* bytes, std::size_t count, unsigned& low, unsigned& high) {
  low = 0xFFFF, high = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // SSE2 compares 16-bit lanes as signed numbers: flipping the top bit keeps the unsigned order.
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  __m128i lows = _mm_set1_epi16(0x7FFF), highs = flip;
  for (; i + 8 <= count; i += 8) {
    const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i)), flip);
    lows = _mm_min_epi16(lows, v);
    highs = _mm_max_epi16(highs, v);
  }
  std::uint16_t lanes[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_xor_si128(lows, flip));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 8), _mm_xor_si128(highs, flip));
  for (int k = 0; k < 8; ++k) {
    low = std::min<unsigned>(low, lanes[k]);
    high = std::max<unsigned>(high, lanes[8 + k]);
  }
#endif
  for (; i < count; ++i) {
    std::uint16_t index;
    std::memcpy(&index, bytes + 2 * i, sizeof index);
    low = std::min<unsigned>(low, index);
    high = std::max<unsigned>(high, index);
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
  corners.clear();
  if (primitive_count == 0 || primitive_count > kMaxPrimitives) return false;
  if (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleStrip &&
      type != PrimitiveType::TriangleFan)
    return false;
  corners.resize(static_cast<size_t>(primitive_count) * 3);
  unsigned* out = corners.data();
  for (unsigned i = 0; i < primitive_count; ++i, out += 3) {
    switch (type) {
      case PrimitiveType::TriangleList: out[0] = 3 * i, out[1] = 3 * i + 1, out[2] = 3 * i + 2; break;
      case PrimitiveType::TriangleStrip:
        // Every second triangle of a strip is turned round to keep the winding.
        out[0] = i, out[1] = i % 2 == 0 ? i + 1 : i + 2, out[2] = i % 2 == 0 ? i + 2 : i + 1;
        break;
      case PrimitiveType::TriangleFan: out[0] = 0, out[1] = i + 1, out[2] = i + 2; break;
    }
  }
  return true;
}

bool IndexRange(const DeviceState& state, PrimitiveType type, unsigned start_index, unsigned primitive_count,
                unsigned& low, unsigned& high) {
  const auto& indices = state.Indices;
  const std::size_t count = VerticesOf(type, primitive_count);
  if (!indices || count == 0 || static_cast<std::size_t>(start_index) + count > indices->Count()) return false;
  IndexBounds(indices->Data() + 2 * static_cast<std::size_t>(start_index), count, low, high);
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
                 VertexBatch& batch, std::vector<unsigned>& corners, os::ThreadPool* pool) {
  return AssembleTriangles(type, primitive_count, corners) &&
         RunVertexStage(state, start_vertex, VerticesOf(type, primitive_count), batch, pool);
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
                        VertexBatch& batch, std::vector<unsigned>& corners, os::ThreadPool* pool) {
  if (!state.Indices || first < state.BaseVertex || !AssembleTriangles(call.Type, call.PrimitiveCount, corners) ||
      static_cast<std::size_t>(call.First) + VerticesOf(call.Type, call.PrimitiveCount) > state.Indices->Count())
    return false;
  const unsigned low = first - state.BaseVertex;
  // Each corner depends on its own index alone: large draws resolve runs of them on the pool's threads.
  std::atomic<bool> inside{true};
  auto resolve = [&](std::size_t task) {
    const std::size_t end = std::min(corners.size(), (task + 1) * kCornersPerTask);
    bool all = true;
    for (std::size_t i = task * kCornersPerTask; i < end; ++i) {
      corners[i] = state.Indices->At(static_cast<std::size_t>(call.First) + corners[i]) - low;  // wraps below low
      all &= corners[i] < count;
    }
    if (!all) inside = false;
  };
  const std::size_t tasks = (corners.size() + kCornersPerTask - 1) / kCornersPerTask;
  if (pool != nullptr && tasks > 1) {
    pool->Run(tasks, resolve);
  } else {
    for (std::size_t task = 0; task < tasks; ++task) resolve(task);
  }
  return inside && RunVertexStage(state, first, count, batch, pool);
}

}  // namespace gfx::pipeline
