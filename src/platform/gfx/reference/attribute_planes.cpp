/*
 * Solves and evaluates a triangle's attribute planes in up to three interchangeable forms: scalar,
 * SSE2 (two lanes a vector) and AVX2 (four lanes a vector), each bundled as a PlaneMath pair of
 * function pointers. Solve widens the three corners' floats to double, derives the gradients gx
 * and gy by Cramer's rule with the caller's inverse_det, and the origin from corner 0. Evaluate
 * then gives origin + gx x + gy y at each row start, rounded to float once. PickPathPlaneMath maps
 * a SpanPath to its pair where build and processor have it; PickPlaneMath caches the widest
 * allowed one.
 */
#include "platform/gfx/reference/attribute_planes.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// Set only for GCC or Clang on x86, where the target attribute and __builtin_cpu_supports used
// below exist.
#define KORVEL_X86_PLANES 1
#include <immintrin.h>
#endif

namespace gfx::reference {

namespace {

// The same expressions as the vector paths below, in the same order.
void SolvePortable(const PlaneCorners& c, Planes& out) {
  for (int k = 0; k < kPlaneLanes; ++k) {
    const double q0 = c.q[0][k];
    const double d1 = static_cast<double>(c.q[1][k]) - q0, d2 = static_cast<double>(c.q[2][k]) - q0;
    // Cramer's rule: with ax = 1, ay = 0, bx = 0, by = 1 and inverse_det = 1, gx is simply d1 and
    // gy is d2.
    out.gx[k] = (d1 * c.by - d2 * c.ay) * c.inverse_det;
    out.gy[k] = (d2 * c.ax - d1 * c.bx) * c.inverse_det;
    // The plane's value at pixel (0, 0): with q0 = 5, gx = 2, x0 = 3 and gy = 0, origin is -1, and
    // -1 + 2 x 3 gives back 5 at corner 0.
    out.origin[k] = q0 - out.gx[k] * c.x0 - out.gy[k] * c.y0;
    // The same gx rounded to float, the per-pixel increment the shaders add along a span.
    out.step[k] = static_cast<float>(out.gx[k]);
  }
}

void EvaluatePortable(const Planes& p, const double* x, const double* y, int count, Span* spans) {
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < kPlaneLanes; ++k) spans[i].q[k] = static_cast<float>(p.origin[k] + p.gx[k] * x[i] + p.gy[k] * y[i]);
}

#if defined(KORVEL_X86_PLANES) && defined(__SSE2__)

void SolveSse2(const PlaneCorners& c, Planes& out) {
  const __m128d by = _mm_set1_pd(c.by), ay = _mm_set1_pd(c.ay), ax = _mm_set1_pd(c.ax), bx = _mm_set1_pd(c.bx);
  const __m128d inverse_det = _mm_set1_pd(c.inverse_det), x0 = _mm_set1_pd(c.x0), y0 = _mm_set1_pd(c.y0);
  // Two doubles per vector, so six passes cover the twelve lanes.
  for (int k = 0; k < kPlaneLanes; k += 2) {
    // Loads eight bytes, the floats of lanes k and k + 1, and widens both to double.
    const __m128d q0 = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&c.q[0][k]))));
    const __m128d q1 = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&c.q[1][k]))));
    const __m128d q2 = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&c.q[2][k]))));
    const __m128d d1 = _mm_sub_pd(q1, q0), d2 = _mm_sub_pd(q2, q0);
    const __m128d gx = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(d1, by), _mm_mul_pd(d2, ay)), inverse_det);
    const __m128d gy = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(d2, ax), _mm_mul_pd(d1, bx)), inverse_det);
    _mm_storeu_pd(out.gx + k, gx);
    _mm_storeu_pd(out.gy + k, gy);
    // Stores only the low two floats of the narrowed gx, into step[k] and step[k + 1].
    _mm_storel_pi(reinterpret_cast<__m64*>(out.step + k), _mm_cvtpd_ps(gx));
    _mm_storeu_pd(out.origin + k, _mm_sub_pd(_mm_sub_pd(q0, _mm_mul_pd(gx, x0)), _mm_mul_pd(gy, y0)));
  }
}

void EvaluateSse2(const Planes& p, const double* x, const double* y, int count, Span* spans) {
  for (int i = 0; i < count; ++i) {
    const __m128d vx = _mm_set1_pd(x[i]), vy = _mm_set1_pd(y[i]);
    // Each pass computes four lanes as two double pairs, narrowed and joined by _mm_movelh_ps into
    // one four-float store.
    for (int k = 0; k < kPlaneLanes; k += 4) {
      const __m128d low = _mm_add_pd(_mm_add_pd(_mm_loadu_pd(p.origin + k), _mm_mul_pd(_mm_loadu_pd(p.gx + k), vx)),
                                     _mm_mul_pd(_mm_loadu_pd(p.gy + k), vy));
      const __m128d high =
          _mm_add_pd(_mm_add_pd(_mm_loadu_pd(p.origin + k + 2), _mm_mul_pd(_mm_loadu_pd(p.gx + k + 2), vx)),
                     _mm_mul_pd(_mm_loadu_pd(p.gy + k + 2), vy));
      _mm_storeu_ps(spans[i].q + k, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
    }
  }
}

constexpr PlaneMath kSse2{&SolveSse2, &EvaluateSse2};

#endif

#if defined(KORVEL_X86_PLANES)

// Built for AVX2 alone (run only where the processor has it); internal linkage, so no other code takes
// these instructions. No fused multiply-add: each product is rounded as on the other paths.
__attribute__((target("avx2"))) void SolveAvx2(const PlaneCorners& c, Planes& out) {
  const __m256d by = _mm256_set1_pd(c.by), ay = _mm256_set1_pd(c.ay), ax = _mm256_set1_pd(c.ax);
  const __m256d bx = _mm256_set1_pd(c.bx), inverse_det = _mm256_set1_pd(c.inverse_det);
  const __m256d x0 = _mm256_set1_pd(c.x0), y0 = _mm256_set1_pd(c.y0);
  // Four lanes per pass, three passes for the twelve lanes.
  for (int k = 0; k < kPlaneLanes; k += 4) {
    const __m256d q0 = _mm256_cvtps_pd(_mm_loadu_ps(&c.q[0][k]));
    const __m256d d1 = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(&c.q[1][k])), q0);
    const __m256d d2 = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(&c.q[2][k])), q0);
    const __m256d gx = _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(d1, by), _mm256_mul_pd(d2, ay)), inverse_det);
    const __m256d gy = _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(d2, ax), _mm256_mul_pd(d1, bx)), inverse_det);
    _mm256_storeu_pd(out.gx + k, gx);
    _mm256_storeu_pd(out.gy + k, gy);
    _mm_storeu_ps(out.step + k, _mm256_cvtpd_ps(gx));
    _mm256_storeu_pd(out.origin + k,
                     _mm256_sub_pd(_mm256_sub_pd(q0, _mm256_mul_pd(gx, x0)), _mm256_mul_pd(gy, y0)));
  }
}

__attribute__((target("avx2"))) void EvaluateAvx2(const Planes& p, const double* x, const double* y, int count,
                                                   Span* spans) {
  // The three unrolled groups below cover exactly twelve lanes; a different lane count must fail
  // to compile here.
  static_assert(kPlaneLanes == 12);
  // The three groups of four lanes stay in registers for all the rows.
  const __m256d origin0 = _mm256_loadu_pd(p.origin), gx0 = _mm256_loadu_pd(p.gx), gy0 = _mm256_loadu_pd(p.gy);
  const __m256d origin1 = _mm256_loadu_pd(p.origin + 4), gx1 = _mm256_loadu_pd(p.gx + 4), gy1 = _mm256_loadu_pd(p.gy + 4);
  const __m256d origin2 = _mm256_loadu_pd(p.origin + 8), gx2 = _mm256_loadu_pd(p.gx + 8), gy2 = _mm256_loadu_pd(p.gy + 8);
  for (int i = 0; i < count; ++i) {
    const __m256d vx = _mm256_set1_pd(x[i]), vy = _mm256_set1_pd(y[i]);
    float* q = spans[i].q;
    _mm_storeu_ps(q, _mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(origin0, _mm256_mul_pd(gx0, vx)), _mm256_mul_pd(gy0, vy))));
    _mm_storeu_ps(q + 4,
                  _mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(origin1, _mm256_mul_pd(gx1, vx)), _mm256_mul_pd(gy1, vy))));
    _mm_storeu_ps(q + 8,
                  _mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(origin2, _mm256_mul_pd(gx2, vx)), _mm256_mul_pd(gy2, vy))));
  }
}

constexpr PlaneMath kAvx2{&SolveAvx2, &EvaluateAvx2};

#endif

constexpr PlaneMath kPortable{&SolvePortable, &EvaluatePortable};

}  // namespace

const PlaneMath* PickPathPlaneMath(SpanPath path) {
  switch (path) {
    case SpanPath::Portable: return &kPortable;
    case SpanPath::Sse2:
#if defined(KORVEL_X86_PLANES) && defined(__SSE2__)
      return &kSse2;
#else
      return nullptr;
#endif
    case SpanPath::Avx2:
#if defined(KORVEL_X86_PLANES)
      // SSE2 is settled when building, but AVX2 code is built regardless of the build's target, so
      // the processor is asked at run time.
      return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
#else
      return nullptr;
#endif
  }
  // Reached only for a value outside the enumerators.
  return nullptr;
}

const PlaneMath& PickPlaneMath() {
  // The lambda runs once, on the first call; later calls return the cached pick, so
  // AllowedSpanPath is read only then.
  static const PlaneMath& math = [] () -> const PlaneMath& {
    for (SpanPath path : {SpanPath::Avx2, SpanPath::Sse2}) {
      // Paths beyond AllowedSpanPath() in the enum's order are skipped.
      if (path > AllowedSpanPath()) continue;
      if (const PlaneMath* found = PickPathPlaneMath(path)) return *found;
    }
    // The scalar path exists on every build, so the pick never fails.
    return kPortable;
  }();
  return math;
}

}  // namespace gfx::reference
