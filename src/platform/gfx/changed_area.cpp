#include "platform/gfx/changed_area.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

constexpr std::size_t kBlock = 8;

// Whether a block of pixels is the same in both; fixed-size blocks compile to a few vector instructions.
bool SameBlock(const std::uint32_t* a, const std::uint32_t* b) {
  std::uint32_t differ = 0;
  for (std::size_t k = 0; k < kBlock; ++k) differ |= a[k] ^ b[k];
  return differ == 0;
}

// The rows a task of a shared copy compares: a few of them fill the threads' caches' worth of a frame.
constexpr int kRowsPerTask = 16;

// Copies the rows first .. end - 1 of source that differ into target, of the same shape; the area that
// changed among them.
PixelArea CopyChangedRows(const Image& source, Image& target, int first, int end) {
  const auto row = static_cast<std::size_t>(source.Width);
  PixelArea area;
  for (int y = first; y < end; ++y) {
    const std::uint32_t* from = source.Pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint32_t* to = target.Pixels.data() + static_cast<std::size_t>(y) * row;
    if (std::memcmp(from, to, row * sizeof(std::uint32_t)) == 0) continue;
    // The row differs somewhere, so both scans stop at a differing pixel: left < right.
    std::size_t left = 0, right = row;
    while (left + kBlock <= row && SameBlock(from + left, to + left)) left += kBlock;
    while (from[left] == to[left]) ++left;
    while (right >= left + kBlock && SameBlock(from + right - kBlock, to + right - kBlock)) right -= kBlock;
    while (from[right - 1] == to[right - 1]) --right;
    std::memcpy(to + left, from + left, (right - left) * sizeof(std::uint32_t));
    area = area.With({static_cast<int>(left), y, static_cast<int>(right), y + 1});
  }
  return area;
}

}  // namespace

PixelArea CopyChanged(const Image& source, Image& target, os::ThreadPool* pool) {
  const bool same_shape = source.Width == target.Width && source.Height == target.Height &&
                          source.Pixels.size() == target.Pixels.size();
  // A picture whose pixel count does not match its size is copied whole as it is.
  const bool rows_fit = source.Width > 0 && source.Height > 0 &&
                        source.Pixels.size() ==
                            static_cast<std::size_t>(source.Width) * static_cast<std::size_t>(source.Height);
  if (!same_shape || !rows_fit) {
    target = source;
    return {0, 0, std::max(source.Width, 0), std::max(source.Height, 0)};
  }
  const auto tasks = static_cast<std::size_t>((source.Height + kRowsPerTask - 1) / kRowsPerTask);
  if (pool == nullptr || pool->Threads() < 2 || tasks < 2) return CopyChangedRows(source, target, 0, source.Height);
  // Each band's area apart, joined afterwards: the union does not depend on which thread took which band.
  std::vector<PixelArea> areas(tasks);
  pool->Run(tasks, [&](std::size_t task) {
    const int first = static_cast<int>(task) * kRowsPerTask;
    areas[task] = CopyChangedRows(source, target, first, std::min(source.Height, first + kRowsPerTask));
  });
  PixelArea area;
  for (const PixelArea& band : areas) area = area.With(band);
  return area;
}

}  // namespace gfx
