#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/pipeline/draw_call.h"
#include "platform/gfx/vertex_format.h"
#include "platform/os/thread_pool.h"

namespace {

// The scan of an indexed draw's indices is done eight at a time where the processor allows: the lowest
// and highest must be found wherever they stand, in a whole group or in the ones left over, above and
// below 32768, from any first index.
TEST(GfxDrawCall, IndexRangeFindsTheLowestAndHighestWhereverTheyStand) {
  for (unsigned triangles = 1; triangles <= 9; ++triangles) {
    const unsigned count = 3 * triangles;
    for (const unsigned start : {0u, 1u, 5u})
      for (unsigned low_at = 0; low_at < count; low_at += 2)
        for (unsigned high_at = count - 1; high_at < count; high_at -= 3) {
          if (high_at == low_at) continue;
          std::vector<std::uint16_t> indices(start + count, 40000);
          indices[start + low_at] = 32767;
          indices[start + high_at] = 65535;
          gfx::DeviceState state;
          state.Indices = std::make_shared<gfx::IndexBuffer>(indices.size() * 2);
          std::memcpy(state.Indices->Lock(0, 0), indices.data(), indices.size() * 2);
          state.Indices->Unlock();
          unsigned low = 0, high = 0;
          ASSERT_TRUE(gfx::pipeline::IndexRange(state, gfx::PrimitiveType::TriangleList, start, triangles, low, high));
          EXPECT_EQ(low, 32767u) << count << " from " << start << ", lowest at " << low_at;
          EXPECT_EQ(high, 65535u) << count << " from " << start << ", highest at " << high_at;
        }
  }
  // All alike, and one past the end refused.
  gfx::DeviceState state;
  state.Indices = std::make_shared<gfx::IndexBuffer>(2 * 24);
  std::memset(state.Indices->Lock(0, 0), 0, 2 * 24);
  state.Indices->Unlock();
  unsigned low = 1, high = 1;
  ASSERT_TRUE(gfx::pipeline::IndexRange(state, gfx::PrimitiveType::TriangleList, 0, 8, low, high));
  EXPECT_EQ(low, 0u);
  EXPECT_EQ(high, 0u);
  EXPECT_FALSE(gfx::pipeline::IndexRange(state, gfx::PrimitiveType::TriangleList, 1, 8, low, high));
}

// An indexed draw large enough that its indices are resolved in several tasks beside the vertex stage's
// runs: the corners and vertices come out as on one thread, the work that goes with the vertex stage sees
// every vertex once and after the stage wrote it, and an index past the draw's vertices is still refused.
TEST(GfxDrawCall, IndicesAndVertexWorkShareTheVertexStagesLoop) {
  constexpr unsigned kVertices = 3000, kTriangles = 30000;  // four tasks of indices, six runs of vertices
  gfx::DeviceState state;
  state.Fvf = gfx::kFvfMesh;
  state.Stride = 32;
  state.Stream = std::make_shared<gfx::VertexBuffer>(kVertices * 32, gfx::kFvfMesh);
  auto* floats = reinterpret_cast<float*>(state.Stream->Lock(0, 0));
  for (unsigned i = 0; i < kVertices * 8; ++i) floats[i] = static_cast<float>(i % 97) * 0.01f;
  state.Stream->Unlock();
  std::vector<std::uint16_t> indices(3 * kTriangles);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint16_t>((i * 7919) % kVertices);
  state.Indices = std::make_shared<gfx::IndexBuffer>(indices.size() * 2);
  std::memcpy(state.Indices->Lock(0, 0), indices.data(), indices.size() * 2);
  state.Indices->Unlock();
  const gfx::pipeline::DrawCall call{true, gfx::PrimitiveType::TriangleList, 0, kTriangles};

  struct Result {
    gfx::pipeline::VertexBatch batch;
    std::vector<unsigned> corners, seen;
    bool ok = false, each_written_first = true;
  };
  const auto draw = [&](os::ThreadPool* pool, unsigned count) {
    Result r;
    r.seen.assign(count, 0);
    std::mutex mutex;
    r.ok = gfx::pipeline::ProcessIndexedDraw(state, call, 0, count, r.batch, r.corners, pool, [&](unsigned begin, unsigned end) {
      std::lock_guard<std::mutex> lock(mutex);
      for (unsigned v = begin; v < end; ++v) {
        ++r.seen[v];
        r.each_written_first = r.each_written_first && r.batch.Vertices[v].w != 0.0f;  // the stage wrote it
      }
    });
    return r;
  };
  os::ThreadPool pool(3);
  const Result alone = draw(nullptr, kVertices), shared = draw(&pool, kVertices);
  ASSERT_TRUE(alone.ok);
  ASSERT_TRUE(shared.ok);
  EXPECT_EQ(shared.corners, alone.corners);
  EXPECT_EQ(shared.corners[3], 3u * 7919u % kVertices);
  ASSERT_EQ(shared.batch.Vertices.size(), alone.batch.Vertices.size());
  EXPECT_EQ(0, std::memcmp(shared.batch.Vertices.data(), alone.batch.Vertices.data(),
                           sizeof(gfx::pipeline::ClipVertex) * kVertices));
  EXPECT_EQ(shared.seen, std::vector<unsigned>(kVertices, 1u));
  EXPECT_TRUE(shared.each_written_first);
  // The draw claims one vertex fewer than its indices reach.
  EXPECT_FALSE(draw(&pool, kVertices - 1).ok);
  EXPECT_FALSE(draw(nullptr, kVertices - 1).ok);
}

// Every kind of indexed draw gets as corners the indices its triangles name, less the lowest index drawn,
// for draws of any length (whole groups of eight corners and the rest) from any start; an index past the
// vertices the draw claims refuses it, wherever it stands.
TEST(GfxDrawCall, IndexedCornersAreTheIndicesLessTheLowest) {
  constexpr unsigned kVertices = 64;
  gfx::DeviceState state;
  state.Fvf = gfx::kFvfMesh;
  state.Stride = 32;
  state.Stream = std::make_shared<gfx::VertexBuffer>(kVertices * 32, gfx::kFvfMesh);
  std::vector<std::uint16_t> indices(200);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint16_t>(10 + (i * 37) % 50);
  state.Indices = std::make_shared<gfx::IndexBuffer>(indices.size() * 2);
  std::memcpy(state.Indices->Lock(0, 0), indices.data(), indices.size() * 2);
  state.Indices->Unlock();
  for (const gfx::PrimitiveType type :
       {gfx::PrimitiveType::TriangleList, gfx::PrimitiveType::TriangleStrip, gfx::PrimitiveType::TriangleFan})
    for (const unsigned start : {0u, 1u, 7u})
      for (const unsigned triangles : {1u, 2u, 3u, 5u, 11u, 40u}) {
        const gfx::pipeline::DrawCall call{true, type, start, triangles};
        unsigned first = 0, count = 0;
        ASSERT_TRUE(gfx::pipeline::DrawnVertices(state, call, first, count));
        std::vector<unsigned> assembled;
        ASSERT_TRUE(gfx::pipeline::AssembleTriangles(type, triangles, assembled));
        gfx::pipeline::VertexBatch batch;
        std::vector<unsigned> corners;
        ASSERT_TRUE(gfx::pipeline::ProcessIndexedDraw(state, call, first, count, batch, corners, nullptr, {}));
        ASSERT_EQ(corners.size(), assembled.size());
        for (std::size_t i = 0; i < corners.size(); ++i)
          ASSERT_EQ(corners[i], indices[start + assembled[i]] - first) << "corner " << i << " of " << triangles;
        // Claiming one vertex fewer than the highest index needs: refused.
        EXPECT_FALSE(gfx::pipeline::ProcessIndexedDraw(state, call, first, count - 1, batch, corners, nullptr, {}))
            << static_cast<int>(type) << " " << start << " " << triangles;
      }
}

// Indexed lists, strips and fans long enough for several tasks: each corner is the index at its place in
// the run (a strip turning every second triangle round, counted from the draw's first triangle), on any
// number of threads.
TEST(GfxDrawCall, IndexedCornersFollowTheirPlaceInTheRunAcrossTasks) {
  constexpr unsigned kVertices = 4096, kTriangles = 20001;
  for (const auto type : {gfx::PrimitiveType::TriangleList, gfx::PrimitiveType::TriangleStrip,
                          gfx::PrimitiveType::TriangleFan}) {
    gfx::DeviceState state;
    state.Fvf = gfx::kFvfMesh;
    state.Stride = 32;
    state.Stream = std::make_shared<gfx::VertexBuffer>(kVertices * 32, gfx::kFvfMesh);
    const unsigned start = 5, count = gfx::pipeline::VerticesOf(type, kTriangles);
    std::vector<std::uint16_t> indices(start + count);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint16_t>((i * 2654435761u) % kVertices);
    indices[start] = 0;
    indices[start + 1] = kVertices - 1;
    state.Indices = std::make_shared<gfx::IndexBuffer>(indices.size() * 2);
    std::memcpy(state.Indices->Lock(0, 0), indices.data(), indices.size() * 2);
    state.Indices->Unlock();
    std::vector<unsigned> places;
    ASSERT_TRUE(gfx::pipeline::AssembleTriangles(type, kTriangles, places));
    std::vector<unsigned> expected(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) expected[i] = indices[start + places[i]];
    os::ThreadPool pool(2);
    for (os::ThreadPool* p : {static_cast<os::ThreadPool*>(nullptr), &pool}) {
      gfx::pipeline::VertexBatch batch;
      std::vector<unsigned> corners(7, 99u);  // left over from an earlier draw
      const gfx::pipeline::DrawCall call{true, type, start, kTriangles};
      ASSERT_TRUE(gfx::pipeline::ProcessIndexedDraw(state, call, 0, kVertices, batch, corners, p));
      EXPECT_EQ(corners, expected) << static_cast<int>(type) << (p ? " on the pool" : " alone");
    }
  }
}

}  // namespace
