#pragma once
// Copying a picture over an earlier one, writing and reporting only the pixels that differ: a window
// that keeps the last picture then repaints only the area that changed.
#include <algorithm>

#include "platform/gfx/image.h"
#include "platform/os/thread_pool.h"

namespace gfx {

// The pixels [Left, Right) x [Top, Bottom) of a picture; empty when either range is.
struct PixelArea {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  // The smallest area holding both.
  PixelArea With(PixelArea other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
  }
};

// The whole of a picture.
inline PixelArea WholeArea(const Image& image) { return {0, 0, image.Width, image.Height}; }

// Makes target equal to source and returns the smallest area holding every pixel that changed: the
// whole picture when the shapes differ. A pool of more than one thread shares the rows out in bands.
PixelArea CopyChanged(const Image& source, Image& target, os::ThreadPool* pool = nullptr);

}  // namespace gfx
