#include "platform/gfx/pipeline/lit_vertices.h"

#include "platform/gfx/pipeline/avx2_functions.h"

#if defined(KORVEL_X86_AVX2)
#include <immintrin.h>

#include <cmath>
#include <cstring>

KORVEL_AVX2_BEGIN

namespace gfx::pipeline {

namespace {

struct Vec8 {
  __m256 x, y, z;
};

[[gnu::always_inline]] inline __m256 Splat(float v) { return _mm256_set1_ps(v); }

// p.x m[0][c] + p.y m[1][c] + p.z m[2][c], added left to right as Transform and TransformNormal do.
[[gnu::always_inline]] inline __m256 Column(const Vec8& p, const Matrix& m, int c) {
  return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(p.x, Splat(m.m[0][c])), _mm256_mul_ps(p.y, Splat(m.m[1][c]))),
                       _mm256_mul_ps(p.z, Splat(m.m[2][c])));
}

[[gnu::always_inline]] inline __m256 Dot8(const Vec8& a, const Vec8& b) {
  return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a.x, b.x), _mm256_mul_ps(a.y, b.y)), _mm256_mul_ps(a.z, b.z));
}

// Vec3Normalize: v x (1 / |v|), and zero where |v| is zero or not a number.
[[gnu::always_inline]] inline Vec8 Normalize8(const Vec8& v) {
  const __m256 length = _mm256_sqrt_ps(Dot8(v, v));
  const __m256 valid = _mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_GT_OQ);
  const __m256 inverse = _mm256_div_ps(Splat(1.0f), length);
  return {_mm256_and_ps(_mm256_mul_ps(v.x, inverse), valid), _mm256_and_ps(_mm256_mul_ps(v.y, inverse), valid),
          _mm256_and_ps(_mm256_mul_ps(v.z, inverse), valid)};
}

// Clamp01: v above 0 and below 1 as it is, else the nearer end; not a number gives 0.
[[gnu::always_inline]] inline __m256 Clamp01x8(__m256 v) {
  return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), Splat(1.0f));
}

// Three floats at p as the first three lanes, without reading past them.
[[gnu::always_inline]] inline __m128 Load3(const std::byte* p) {
  float z;
  std::memcpy(&z, p + 8, sizeof z);
  return _mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))), _mm_set_ss(z));
}

// The three floats at offset in vertices begin .. begin + 7, one vertex a lane, put together in registers
// (two four-by-four transposes): written to a local array a float at a time, a vector load of it waited
// for the narrow stores to drain.
[[gnu::always_inline]] inline Vec8 Gather8(const LitVertexInputs& in, unsigned begin, int offset) {
  __m128 v[8];
  for (int l = 0; l < 8; ++l)
    v[l] = Load3(in.data + (static_cast<std::size_t>(in.first) + begin + static_cast<unsigned>(l)) * in.stride +
                 offset);
  _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
  _MM_TRANSPOSE4_PS(v[4], v[5], v[6], v[7]);
  return {_mm256_set_m128(v[4], v[0]), _mm256_set_m128(v[5], v[1]), _mm256_set_m128(v[6], v[2])};
}

void LightEight(const LitVertexInputs& in, unsigned begin, ClipVertex* out) {
  const Vec8 position = Gather8(in, begin, in.position);
  const Vec8 normal_in = Gather8(in, begin, in.normal);
  const Matrix& wvp = in.world_view_projection;
  const Matrix& world = in.world;
  alignas(32) float clip[4][8];
  for (int c = 0; c < 4; ++c) _mm256_store_ps(clip[c], _mm256_add_ps(Column(position, wvp, c), Splat(wvp.m[3][c])));
  const Vec8 world_position{_mm256_add_ps(Column(position, world, 0), Splat(world.m[3][0])),
                            _mm256_add_ps(Column(position, world, 1), Splat(world.m[3][1])),
                            _mm256_add_ps(Column(position, world, 2), Splat(world.m[3][2]))};
  const Vec8 normal{Column(normal_in, world, 0), Column(normal_in, world, 1), Column(normal_in, world, 2)};

  const Material& m = *in.material;
  __m256 r = Splat(m.Emissive.r), g = Splat(m.Emissive.g), b = Splat(m.Emissive.b);
  __m256 sr = _mm256_setzero_ps(), sg = _mm256_setzero_ps(), sb = _mm256_setzero_ps();
  const Vec8 to_eye = in.specular ? Normalize8({_mm256_sub_ps(Splat(in.eye.x), world_position.x),
                                                _mm256_sub_ps(Splat(in.eye.y), world_position.y),
                                                _mm256_sub_ps(Splat(in.eye.z), world_position.z)})
                                  : Vec8{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
  const __m256 attenuation = Splat(1.0f);  // directional lights
  for (std::size_t i = 0; i < in.light_count; ++i) {
    const Light& l = *in.lights[i].light;
    const Vec3 t = in.lights[i].to_light;
    const Vec8 to_light{Splat(t.x), Splat(t.y), Splat(t.z)};
    const __m256 n_dot_l = _mm256_max_ps(Dot8(normal, to_light), _mm256_setzero_ps());
    const auto add = [&](__m256 sum, float ambient, float diffuse) {
      return _mm256_add_ps(
          sum, _mm256_mul_ps(_mm256_add_ps(Splat(ambient), _mm256_mul_ps(Splat(diffuse), n_dot_l)), attenuation));
    };
    r = add(r, l.Ambient.r * m.Ambient.r, l.Diffuse.r * m.Diffuse.r);
    g = add(g, l.Ambient.g * m.Ambient.g, l.Diffuse.g * m.Diffuse.g);
    b = add(b, l.Ambient.b * m.Ambient.b, l.Diffuse.b * m.Diffuse.b);
    if (!in.specular) continue;
    const Vec8 halfway = Normalize8({_mm256_add_ps(to_light.x, to_eye.x), _mm256_add_ps(to_light.y, to_eye.y),
                                     _mm256_add_ps(to_light.z, to_eye.z)});
    const __m256 lit = _mm256_cmp_ps(n_dot_l, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 n_dot_h = _mm256_and_ps(Dot8(normal, halfway), lit);
    const __m256 highlight = _mm256_cmp_ps(n_dot_h, _mm256_setzero_ps(), _CMP_GT_OQ);
    const int lanes = _mm256_movemask_ps(highlight);
    if (lanes == 0) continue;
    alignas(32) float h[8], k[8];
    _mm256_store_ps(h, n_dot_h);
    for (int lane = 0; lane < 8; ++lane) k[lane] = (lanes >> lane & 1) != 0 ? std::pow(h[lane], m.Power) : 0.0f;
    const __m256 power = _mm256_mul_ps(_mm256_load_ps(k), attenuation);
    sr = _mm256_blendv_ps(sr, _mm256_add_ps(sr, _mm256_mul_ps(Splat(l.Specular.r * m.Specular.r), power)), highlight);
    sg = _mm256_blendv_ps(sg, _mm256_add_ps(sg, _mm256_mul_ps(Splat(l.Specular.g * m.Specular.g), power)), highlight);
    sb = _mm256_blendv_ps(sb, _mm256_add_ps(sb, _mm256_mul_ps(Splat(l.Specular.b * m.Specular.b), power)), highlight);
  }
  alignas(32) float colour[6][8];
  _mm256_store_ps(colour[0], Clamp01x8(r));
  _mm256_store_ps(colour[1], Clamp01x8(g));
  _mm256_store_ps(colour[2], Clamp01x8(b));
  _mm256_store_ps(colour[3], Clamp01x8(sr));
  _mm256_store_ps(colour[4], Clamp01x8(sg));
  _mm256_store_ps(colour[5], Clamp01x8(sb));
  for (int l = 0; l < 8; ++l) {
    ClipVertex& o = out[begin + static_cast<unsigned>(l)];
    o.x = clip[0][l], o.y = clip[1][l], o.z = clip[2][l], o.w = clip[3][l];
    o.r = colour[0][l], o.g = colour[1][l], o.b = colour[2][l], o.a = in.alpha;
    o.sr = colour[3][l], o.sg = colour[4][l], o.sb = colour[5][l];
    if (in.tex >= 0) {
      const std::byte* v = in.data + (static_cast<std::size_t>(in.first) + begin + static_cast<unsigned>(l)) * in.stride;
      std::memcpy(&o.u, v + in.tex, sizeof(float));
      std::memcpy(&o.v, v + in.tex + 4, sizeof(float));
    } else {
      o.u = o.v = 0.0f;
    }
  }
}

}  // namespace

}  // namespace gfx::pipeline

KORVEL_AVX2_END

namespace gfx::pipeline {

unsigned LightVerticesWide(const LitVertexInputs& in, unsigned begin, unsigned end, ClipVertex* out) {
  static const bool available = __builtin_cpu_supports("avx2");
  if (!available || end <= begin) return 0;
  const unsigned n = (end - begin) / 8 * 8;
  for (unsigned i = 0; i < n; i += 8) LightEight(in, begin + i, out);
  return n;
}

}  // namespace gfx::pipeline

#else

namespace gfx::pipeline {
unsigned LightVerticesWide(const LitVertexInputs&, unsigned, unsigned, ClipVertex*) { return 0; }
}  // namespace gfx::pipeline

#endif
