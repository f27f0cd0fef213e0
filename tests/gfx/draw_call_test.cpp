#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/pipeline/draw_call.h"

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

}  // namespace
