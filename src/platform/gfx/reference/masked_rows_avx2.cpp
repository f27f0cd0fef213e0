// The rows of boxes up to 16 pixels wide, four pixels' 64-bit edge values a vector with AVX2 where the
// processor has it (asked at run time; the rest of the program is built for plain x86-64). The counts are
// those of the narrow walks: exact integers, the same spans whichever finds them.
#include "platform/gfx/reference/narrow_rows.h"
#include "platform/gfx/reference/span.h"
#include "platform/gfx/pipeline/avx2_functions.h"

#if defined(KORVEL_X86_AVX2)
#include <immintrin.h>

KORVEL_AVX2_BEGIN

namespace gfx::reference {

namespace {

// CountsOf with the population count every AVX2 processor has: one instruction for the table's seven.
[[gnu::always_inline]] inline RowCounts CountsWithPopcount(unsigned outside, int width) {
  const unsigned in = ~outside & ((1u << width) - 1u);
  return {__builtin_ctz(in | (1u << width)), __builtin_popcount(in)};
}

template <int kVectors>
void CountRows(std::int64_t row_e[3], const std::int64_t step_e[3], const std::int64_t row_step[3], int width,
               int rows, int* before, int* inside) {
  __m256i e[3][kVectors];
  __m256i down[3];
  for (int i = 0; i < 3; ++i) {
    down[i] = _mm256_set1_epi64x(row_step[i]);
    // Wrapping additions: the values past the width are never read, and those within it are exact.
    const auto step = static_cast<std::uint64_t>(step_e[i]);
    const __m256i lanes = _mm256_set_epi64x(static_cast<std::int64_t>(3 * step), static_cast<std::int64_t>(2 * step),
                                            static_cast<std::int64_t>(step), 0);
#pragma GCC unroll 4
    for (int k = 0; k < kVectors; ++k)
      e[i][k] = _mm256_add_epi64(
          _mm256_set1_epi64x(static_cast<std::int64_t>(static_cast<std::uint64_t>(row_e[i]) + step * (4u * k))), lanes);
  }
  for (int r = 0; r < rows; ++r) {
    unsigned outside = 0;
#pragma GCC unroll 4
    for (int k = 0; k < kVectors; ++k) {
      const __m256i any = _mm256_or_si256(_mm256_or_si256(e[0][k], e[1][k]), e[2][k]);
      outside |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(any))) << (4 * k);
    }
    const RowCounts counts = CountsWithPopcount(outside, width);
    before[r] = counts.before, inside[r] = counts.inside;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
#pragma GCC unroll 4
      for (int k = 0; k < kVectors; ++k) e[i][k] = _mm256_add_epi64(e[i][k], down[i]);
  }
  for (int i = 0; i < 3; ++i)
    row_e[i] = static_cast<std::int64_t>(static_cast<std::uint64_t>(row_e[i]) +
                                         static_cast<std::uint64_t>(row_step[i]) * static_cast<unsigned>(rows));
}

}  // namespace

}  // namespace gfx::reference

KORVEL_AVX2_END

namespace gfx::reference {

namespace {

// One for each number of vectors the width needs, picked by the caller once a triangle and band (so
// asked for often: one flag read, no call).
MaskedRowCounter CounterFor(bool usable, int width) {
  static constexpr MaskedRowCounter kCounters[4] = {&CountRows<1>, &CountRows<2>, &CountRows<3>, &CountRows<4>};
  if (!usable || width < 1 || width > kMaskedRowPixels) return nullptr;
  return kCounters[(width + 3) / 4 - 1];
}

}  // namespace

MaskedRowCounter Avx2MaskedRowCounter(int width) {
  static const bool available = __builtin_cpu_supports("avx2");
  return CounterFor(available, width);
}

MaskedRowCounter PickMaskedRowCounter(int width) {
  static const bool usable = AllowedSpanPath() >= SpanPath::Avx2 && __builtin_cpu_supports("avx2");
  return CounterFor(usable, width);
}

}  // namespace gfx::reference

#else

namespace gfx::reference {
MaskedRowCounter Avx2MaskedRowCounter(int) { return nullptr; }
MaskedRowCounter PickMaskedRowCounter(int) { return nullptr; }
}  // namespace gfx::reference

#endif
