#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "mesh/corners_by_vertex.h"

namespace {

std::shared_ptr<gfx::IndexBuffer> Indices(const std::vector<std::uint16_t>& values) {
  auto buffer = std::make_shared<gfx::IndexBuffer>(2 * values.size());
  if (!values.empty()) {
    std::memcpy(buffer->Lock(0, 0), values.data(), 2 * values.size());
    buffer->Unlock();
  }
  return buffer;
}

std::vector<std::vector<std::uint32_t>> Lists(const CornersByVertex& lists, std::size_t vertices) {
  std::vector<std::vector<std::uint32_t>> out(vertices);
  for (std::size_t v = 0; v < vertices; ++v) out[v].assign(lists.Begin(v), lists.End(v));
  return out;
}

using L = std::vector<std::vector<std::uint32_t>>;

// Each vertex's corners run last first; indices past the vertices and corners past the buffer are left out.
TEST(CornersByVertex, ListsEachVertexsCornersLastFirst) {
  struct Case {
    std::vector<std::uint16_t> indices;
    std::size_t corners, vertices;
    L expected;
  } cases[] = {
      {{0, 1, 2, 2, 1, 3}, 6, 4, {{0}, {4, 1}, {3, 2}, {5}}},
      {{0, 9, 1, 0}, 4, 2, {{3, 0}, {2}}},          // 9 names no vertex
      {{1, 0, 1}, 100, 3, {{1}, {2, 0}, {}}},       // more corners asked for than the buffer holds
      {{}, 3, 2, {{}, {}}},
  };
  for (const Case& c : cases) {
    CornersByVertex lists;
    lists.Update(Indices(c.indices), c.corners, c.vertices);
    EXPECT_EQ(Lists(lists, c.vertices), c.expected) << c.indices.size() << " indices";
  }
}

// The lists follow the buffer: rewritten, or replaced by another (which may take the old one's address).
TEST(CornersByVertex, AreMadeAgainWhenTheBufferChanges) {
  CornersByVertex lists;
  auto buffer = Indices({0, 1, 1});
  lists.Update(buffer, 3, 2);
  EXPECT_EQ(Lists(lists, 2), (L{{0}, {2, 1}}));

  const std::uint16_t one = 1;
  std::memcpy(buffer->Lock(0, 2), &one, sizeof one);
  buffer->Unlock();
  lists.Update(buffer, 3, 2);
  EXPECT_EQ(Lists(lists, 2), (L{{}, {2, 1, 0}}));

  for (int i = 0; i < 8; ++i) {
    buffer.reset();
    buffer = Indices({0, 0, static_cast<std::uint16_t>(i % 2)});
    lists.Update(buffer, 3, 2);
    EXPECT_EQ(Lists(lists, 2), i % 2 ? (L{{1, 0}, {2}}) : (L{{2, 1, 0}, {}})) << i;
  }
  lists.Update(buffer, 2, 2);
  EXPECT_EQ(Lists(lists, 2), (L{{1, 0}, {}}));
}

}  // namespace
