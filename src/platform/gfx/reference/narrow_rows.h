#pragma once
// The rows of a triangle's box at most eight pixels wide, walked pixel by pixel (cheaper than the
// divisions that start exact row bounds on so few pixels). The inside of a convex triangle meets a row in
// one run of pixels: it starts after the pixels outside that come before any inside, and is as long as
// the pixels inside. Which pixels of a row lie inside all three
// edges is a bit mask: with SSE2, two pixels' 64-bit edge values a vector, whose OR's sign bits mark the
// pixels outside any edge, so a row costs the same few instructions whatever the box's width.
#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::reference {

inline constexpr int kNarrowRowPixels = 8;

// The pixels set in a mask of up to 16 pixels, by bytes: the program is built for processors that may
// lack a population count instruction.
inline int PixelsIn(unsigned mask) {
  static constexpr std::array<std::uint8_t, 256> kBits = [] {
    std::array<std::uint8_t, 256> bits{};
    for (unsigned m = 0; m < 256; ++m) bits[m] = static_cast<std::uint8_t>(std::popcount(m));
    return bits;
  }();
  return kBits[mask & 0xFFu] + kBits[(mask >> 8) & 0xFFu];
}

// A row's counts from the mask of its pixels outside any edge (bit k: the box's k-th pixel): the pixels
// before the first inside one (width when there is none) and the pixels inside.
struct RowCounts {
  int before, inside;
};
inline RowCounts CountsOf(unsigned outside, int width) {
  const unsigned in = ~outside & ((1u << width) - 1u);
  return {std::countr_zero(in | (1u << width)), PixelsIn(in)};
}

// With AVX2, four pixels' edge values a vector: boxes up to this wide are walked so, as the narrow ones
// are, instead of carrying exact bounds from row to row.
inline constexpr int kMaskedRowPixels = 16;
inline constexpr int kMaskedRowsPerCall = 16;
// For rows 0 .. rows - 1 (rows <= kMaskedRowsPerCall) of a box width <= kMaskedRowPixels wide, as
// WalkNarrowRows counts them, into before[] and inside[]; leaves row_e at the row after the last.
using MaskedRowCounter = void (*)(std::int64_t row_e[3], const std::int64_t step_e[3],
                                  const std::int64_t row_step[3], int width, int rows, int* before, int* inside);
// The AVX2 counter for boxes this wide where this processor has it and KORVEL_SPAN_PATH allows it, else
// nothing (nothing too for widths outside 1 .. kMaskedRowPixels).
MaskedRowCounter PickMaskedRowCounter(int width);
// The same whatever KORVEL_SPAN_PATH says.
MaskedRowCounter Avx2MaskedRowCounter(int width);

// The pixels inside on each row py = first_row .. last_row of a box width (1 .. 8) pixels wide, whose
// left pixel has the edge values row_e on the first row; the values grow by step_e a pixel to the right
// and by row_step a row down. Calls row(py, before, inside) with the count of pixels before the first
// inside one (width when there is none) and the count of pixels inside.
template <class Row>
void WalkNarrowRowsPortable(const std::int64_t row_e[3], const std::int64_t step_e[3],
                            const std::int64_t row_step[3], int width, std::int64_t first_row,
                            std::int64_t last_row, Row row) {
  std::int64_t e[3] = {row_e[0], row_e[1], row_e[2]};
  for (std::int64_t py = first_row; py <= last_row; ++py) {
    // Counted without a branch on the edge values, since where the pixels inside start and end is as good
    // as random.
    std::int64_t e0 = e[0], e1 = e[1], e2 = e[2];
    int before = 0, inside = 0, seen = 0;
    for (int px = 0; px < width; ++px) {
      const int in = (e0 | e1 | e2) >= 0 ? 1 : 0;
      seen |= in;
      before += 1 - seen, inside += in;
      e0 += step_e[0], e1 += step_e[1], e2 += step_e[2];
    }
    row(py, before, inside);
    for (int i = 0; i < 3; ++i) e[i] += row_step[i];
  }
}

#if defined(__SSE2__)
// The same counts, from the bit mask of the pixels inside.
template <class Row>
void WalkNarrowRowsSse2(const std::int64_t row_e[3], const std::int64_t step_e[3], const std::int64_t row_step[3],
                        int width, std::int64_t first_row, std::int64_t last_row, Row row) {
  // Two pixels a vector, as many vectors as the width needs; lanes past the width are masked off.
  const auto walk = [&]<int kVectors>() {
    __m128i e[3][kVectors];
    __m128i down[3];
    for (int i = 0; i < 3; ++i) {
      down[i] = _mm_set1_epi64x(row_step[i]);
      // Wrapping additions: the values past the width are never read, and those within it are exact.
#pragma GCC unroll 4
      for (int k = 0; k < kVectors; ++k) {
        const auto left = static_cast<std::uint64_t>(row_e[i]) + static_cast<std::uint64_t>(step_e[i]) * (2u * k);
        e[i][k] = _mm_set_epi64x(static_cast<std::int64_t>(left + static_cast<std::uint64_t>(step_e[i])),
                                 static_cast<std::int64_t>(left));
      }
    }
    for (std::int64_t py = first_row; py <= last_row; ++py) {
      unsigned outside = 0;
#pragma GCC unroll 4
      for (int k = 0; k < kVectors; ++k) {
        const __m128i any = _mm_or_si128(_mm_or_si128(e[0][k], e[1][k]), e[2][k]);
        outside |= static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(any))) << (2 * k);
      }
      const RowCounts counts = CountsOf(outside, width);
      row(py, counts.before, counts.inside);
#pragma GCC unroll 3
      for (int i = 0; i < 3; ++i)
#pragma GCC unroll 4
        for (int k = 0; k < kVectors; ++k) e[i][k] = _mm_add_epi64(e[i][k], down[i]);
    }
  };
  switch ((width + 1) / 2) {
    case 1: walk.template operator()<1>(); break;
    case 2: walk.template operator()<2>(); break;
    case 3: walk.template operator()<3>(); break;
    default: walk.template operator()<4>(); break;
  }
}
#endif

template <class Row>
void WalkNarrowRows(const std::int64_t row_e[3], const std::int64_t step_e[3], const std::int64_t row_step[3],
                    int width, std::int64_t first_row, std::int64_t last_row, Row row) {
#if defined(__SSE2__)
  WalkNarrowRowsSse2(row_e, step_e, row_step, width, first_row, last_row, row);
#else
  WalkNarrowRowsPortable(row_e, step_e, row_step, width, first_row, last_row, row);
#endif
}

}  // namespace gfx::reference
