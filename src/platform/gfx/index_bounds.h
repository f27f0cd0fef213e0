#pragma once
// The lowest and highest of many 16-bit indices, eight at a time where SSE2 allows: indexed draws scan
// all their indices every frame, and key shapes of large models hold millions of them.
#include <cstddef>
#include <cstdint>

namespace gfx {

struct IndexBounds {
  unsigned Low = 0xFFFF, High = 0;  // as they are for no indices
};

// The bounds of count indices stored at bytes (native byte order, any alignment).
IndexBounds BoundsOfIndices(const std::byte* bytes, std::size_t count);

}  // namespace gfx
