#pragma once
// For each vertex of a model, the face corners that name it, the last corner first. The morph blends a
// vertex from the last of its corners, so with these lists a task that owns a range of vertices reads
// only their corners instead of walking every corner of the model.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/resources.h"

class CornersByVertex {
 public:
  // The lists for the first `corners` indices of the buffer (no more than it holds) over `vertices`
  // vertices; indices past the vertices are left out. Made again only when the buffer, its revision or
  // the counts change.
  void Update(const std::shared_ptr<gfx::IndexBuffer>& buffer, std::size_t corners, std::size_t vertices);
  // The corners naming vertex v (below the vertices given), last first.
  const std::uint32_t* Begin(std::size_t v) const { return list_.data() + start_[v]; }
  const std::uint32_t* End(std::size_t v) const { return list_.data() + start_[v + 1]; }
  void Clear();

 private:
  std::weak_ptr<gfx::IndexBuffer> buffer_;  // weak: a buffer made later at the same address is another
  std::uint64_t revision_ = 0;
  std::size_t corners_ = 0, vertices_ = 0;
  std::vector<std::uint32_t> start_;  // vertex v's corners are list_[start_[v] .. start_[v + 1])
  std::vector<std::uint32_t> list_;
};
