#include "platform/gfx/changed_area.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gfx {

namespace {

constexpr std::size_t kBlock = 8;

// Whether a block of pixels is the same in both; fixed-size blocks compile to a few vector instructions.
bool SameBlock(const std::uint32_t* a, const std::uint32_t* b) {
  std::uint32_t differ = 0;
  for (std::size_t k = 0; k < kBlock; ++k) differ |= a[k] ^ b[k];
  return differ == 0;
}

}  // namespace

PixelArea CopyChanged(const Image& source, Image& target) {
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
  const auto row = static_cast<std::size_t>(source.Width);
  PixelArea area;
  for (int y = 0; y < source.Height; ++y) {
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

}  // namespace gfx
