/*
 * Builds, for each vertex, the list of index-buffer positions that name it, stored compactly as
 * offsets in start_ into one list_ array by a counting sort. The result is cached against the
 * buffer's identity, its revision and the two counts.
 */
#include "mesh/corners_by_vertex.h"

#include <algorithm>

void CornersByVertex::Update(const std::shared_ptr<gfx::IndexBuffer>& buffer, std::size_t corners,
                             std::size_t vertices) {
  // A null buffer gives zero corners; otherwise the count is capped at what the buffer holds.
  corners = buffer ? std::min(corners, buffer->Count()) : 0;
  // An empty start_ means the lists were never built, so the first call always builds them.
  if (!start_.empty() && buffer_.lock() == buffer && revision_ == (buffer ? buffer->Revision() : 0) &&
      corners_ == corners && vertices_ == vertices)
    return;
  buffer_ = buffer;
  revision_ = buffer ? buffer->Revision() : 0;
  corners_ = corners;
  vertices_ = vertices;
  // Counted, then placed from the last corner down, so each vertex's list runs last corner first.
  start_.assign(vertices + 1, 0);
  for (std::size_t j = 0; j < corners; ++j) {
    const std::size_t v = buffer->At(j);
    // Counts go in start_[v + 1] so that the prefix sum turns them into start offsets: indices
    // 0,1,0 over 2 vertices count [0,2,1] and sum to [0,2,3].
    if (v < vertices) ++start_[v + 1];
  }
  for (std::size_t v = 0; v < vertices; ++v) start_[v + 1] += start_[v];
  list_.resize(start_[vertices]);
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  // Corners are placed from the last down, so each list runs last corner first: the example gives
  // list_ [2,0,1].
  for (std::size_t j = corners; j-- > 0;) {
    const std::size_t v = buffer->At(j);
    if (v < vertices) list_[next[v]++] = static_cast<std::uint32_t>(j);
  }
}

void CornersByVertex::Clear() {
  buffer_.reset();
  revision_ = 0;
  corners_ = vertices_ = 0;
  start_.clear();
  list_.clear();
}
