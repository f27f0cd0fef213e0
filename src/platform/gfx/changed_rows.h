#pragma once
// Copying a picture over an earlier one row by row, writing and reporting only the rows that differ:
// a window that keeps the last picture then repaints only the band that changed.
#include <algorithm>

#include "platform/gfx/image.h"

namespace gfx {

// Rows [First, End) of a picture; empty when End <= First.
struct RowBand {
  int First = 0, End = 0;
  bool Empty() const { return End <= First; }
  // The smallest band holding both.
  RowBand With(RowBand other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    return {std::min(First, other.First), std::max(End, other.End)};
  }
};

// Makes target equal to source and returns the rows that changed: every row when the sizes differ.
RowBand CopyChangedRows(const Image& source, Image& target);

}  // namespace gfx
