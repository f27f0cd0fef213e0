#pragma once
// A triangle's corners in the edge functions' fixed point: each coordinate to the nearest 1/256 of a
// pixel, floor(c x 256 + 0.5), for corners whose coordinates are finite and at most 10^6 pixels from the
// origin (further, the edge functions' products could leave 64 bits). Worked out for all six coordinates
// at once where SSE2 allows; every triangle of a frame is set up so.
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::reference {

inline constexpr float kMaxCornerPixels = 1e6f;

// False, leaving fx and fy unset, where a coordinate is not a number, infinite or too far out.
inline bool FixedCornersPortable(const float x[3], const float y[3], std::int64_t fx[3], std::int64_t fy[3]) {
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(x[i]) <= kMaxCornerPixels && std::abs(y[i]) <= kMaxCornerPixels)) return false;
  // Exact in double (at most 29 significant bits), and within 64 bits once bounded.
  const auto to_fixed = [](float c) {
    const double t = static_cast<double>(c) * 256.0 + 0.5;
    const auto i = static_cast<std::int64_t>(t);
    return i - (t < static_cast<double>(i));
  };
  for (int i = 0; i < 3; ++i) fx[i] = to_fixed(x[i]), fy[i] = to_fixed(y[i]);
  return true;
}

#if defined(__SSE2__)
// The same, two coordinates a vector: bounded, they fit 32 bits (2.56 x 10^8 at most).
inline bool FixedCornersSse2(const float x[3], const float y[3], std::int64_t fx[3], std::int64_t fy[3]) {
  const __m128 xs = _mm_setr_ps(x[0], x[1], x[2], x[2]), ys = _mm_setr_ps(y[0], y[1], y[2], y[2]);
  const __m128 limit = _mm_set1_ps(kMaxCornerPixels), sign = _mm_set1_ps(-0.0f);
  const __m128 ok = _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(sign, xs), limit), _mm_cmple_ps(_mm_andnot_ps(sign, ys), limit));
  if (_mm_movemask_ps(ok) != 0xF) return false;
  const __m128d scale = _mm_set1_pd(256.0), half = _mm_set1_pd(0.5);
  // floor(t): truncated, then one less where truncation went up (t below zero and not whole).
  const auto fixed = [&](__m128 pair) {
    const __m128d t = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(pair), scale), half);
    const __m128i i = _mm_cvttpd_epi32(t);
    const __m128i below = _mm_castpd_si128(_mm_cmplt_pd(t, _mm_cvtepi32_pd(i)));  // two 64-bit lanes
    return _mm_add_epi32(i, _mm_shuffle_epi32(below, _MM_SHUFFLE(3, 3, 2, 0)));
  };
  alignas(16) std::int32_t out[4][4];
  _mm_store_si128(reinterpret_cast<__m128i*>(out[0]), fixed(xs));
  _mm_store_si128(reinterpret_cast<__m128i*>(out[1]), fixed(_mm_movehl_ps(xs, xs)));
  _mm_store_si128(reinterpret_cast<__m128i*>(out[2]), fixed(ys));
  _mm_store_si128(reinterpret_cast<__m128i*>(out[3]), fixed(_mm_movehl_ps(ys, ys)));
  fx[0] = out[0][0], fx[1] = out[0][1], fx[2] = out[1][0];
  fy[0] = out[2][0], fy[1] = out[2][1], fy[2] = out[3][0];
  return true;
}
#endif

inline bool FixedCorners(const float x[3], const float y[3], std::int64_t fx[3], std::int64_t fy[3]) {
#if defined(__SSE2__)
  return FixedCornersSse2(x, y, fx, fy);
#else
  return FixedCornersPortable(x, y, fx, fy);
#endif
}

}  // namespace gfx::reference
