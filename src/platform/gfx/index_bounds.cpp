/*
 * Finds the lowest and highest of count 16-bit indices, eight lanes per SSE2 step where available,
 * then handles the remaining tail (or all of them without SSE2) one index at a time. When count is
 * 0, it returns the defaults {0xFFFF, 0}.
 */
#include "platform/gfx/index_bounds.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

IndexBounds BoundsOfIndices(const std::byte* bytes, std::size_t count) {
  IndexBounds b;
  std::size_t i = 0;
#if defined(__SSE2__)
  // SSE2 compares 16-bit lanes as signed numbers: flipping the top bit keeps the unsigned order.
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  // 0x7FFF is 0xFFFF once flipped and flip is 0 once flipped, so untouched lanes leave the bounds
  // unchanged, for example when count is below 8.
  __m128i lows = _mm_set1_epi16(0x7FFF), highs = flip;
  for (; i + 8 <= count; i += 8) {
    const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i)), flip);
    lows = _mm_min_epi16(lows, v);
    highs = _mm_max_epi16(highs, v);
  }
  std::uint16_t lanes[16];
  // Flipping back restores the unsigned values: lanes 0 to 7 hold per-lane minimums, lanes 8 to 15
  // maximums.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_xor_si128(lows, flip));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 8), _mm_xor_si128(highs, flip));
  for (int k = 0; k < 8; ++k) {
    b.Low = std::min<unsigned>(b.Low, lanes[k]);
    b.High = std::max<unsigned>(b.High, lanes[8 + k]);
  }
#endif
  for (; i < count; ++i) {
    std::uint16_t index;
    std::memcpy(&index, bytes + 2 * i, sizeof index);
    b.Low = std::min<unsigned>(b.Low, index);
    b.High = std::max<unsigned>(b.High, index);
  }
  return b;
}

}  // namespace gfx
