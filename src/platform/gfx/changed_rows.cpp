/*
 * Copies a picture over an earlier one of the same shape, row by row, writing only the rows that
 * differ. It returns the band from the first changed row to the last. Mismatched or malformed
 * pictures are copied whole.
 */
#include "platform/gfx/changed_rows.h"

#include <cstddef>
#include <cstring>

namespace gfx {

RowBand CopyChangedRows(const Image& source, Image& target) {
  const bool same_shape = source.Width == target.Width && source.Height == target.Height &&
                          source.Pixels.size() == target.Pixels.size();
  // A picture whose pixel count does not match its size is copied whole as it is.
  const bool rows_fit = source.Width > 0 && source.Height > 0 &&
                        source.Pixels.size() ==
                            static_cast<std::size_t>(source.Width) * static_cast<std::size_t>(source.Height);
  if (!same_shape || !rows_fit) {
    target = source;
    return {0, std::max(source.Height, 0)};
  }
  const auto row = static_cast<std::size_t>(source.Width);
  const std::size_t bytes = row * sizeof(std::uint32_t);
  // The band starts empty (First Height, End 0), so a picture with no changed row returns an empty
  // band.
  RowBand band{source.Height, 0};
  for (int y = 0; y < source.Height; ++y) {
    const std::uint32_t* from = source.Pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint32_t* to = target.Pixels.data() + static_cast<std::size_t>(y) * row;
    if (std::memcmp(from, to, bytes) == 0) continue;
    std::memcpy(to, from, bytes);
    band.First = std::min(band.First, y);
    // Example: if rows 2 and 7 change, the result is [2, 8), which includes the unchanged rows
    // between them.
    band.End = y + 1;
  }
  return band;
}

}  // namespace gfx
