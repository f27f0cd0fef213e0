// The spans the SSE2 shaders cover, eight pixels at a time with AVX2 where the processor has it (asked
// at run time; the rest of the program is built for plain x86-64). Every value is worked out exactly as
// the four-wide shaders do, step for step, so the pixels and depths are the same bits.
#include "platform/gfx/reference/span.h"
#include "platform/gfx/reference/span_reads.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

#include <climits>
#include <utility>

// Only the functions below are built for AVX2, and they all have internal linkage, so no shared inline
// function compiled for AVX2 can end up being called on a processor without it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace gfx::reference {

namespace {

// Texel indices along one axis for eight coordinates: floor(c x size + bias) wrapped into 0 .. size - 1.
// Coordinates too large to address a texel sensibly (or not a number) sample texel 0.
[[gnu::always_inline]] inline __m256i WrapIndices(__m256 c, int size, float bias) {
  const __m256 t = _mm256_add_ps(_mm256_mul_ps(c, _mm256_set1_ps(static_cast<float>(size))), _mm256_set1_ps(bias));
  const __m256 limit = _mm256_set1_ps(1073741824.0f);
  const __m256 in_range = _mm256_and_ps(_mm256_cmp_ps(t, limit, _CMP_LT_OQ),
                                        _mm256_cmp_ps(t, _mm256_sub_ps(_mm256_setzero_ps(), limit), _CMP_GT_OQ));
  const __m256 safe = _mm256_and_ps(t, in_range);
  __m256i i = _mm256_cvttps_epi32(safe);
  // Truncation rounds negative values up: step them down to the floor.
  i = _mm256_add_epi32(i, _mm256_castps_si256(_mm256_cmp_ps(safe, _mm256_cvtepi32_ps(i), _CMP_LT_OQ)));
  if ((size & (size - 1)) == 0) return _mm256_and_si256(i, _mm256_set1_epi32(size - 1));
  alignas(32) int lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), i);
  for (int& lane : lanes) {
    lane %= size;
    if (lane < 0) lane += size;
  }
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
}

[[gnu::always_inline]] inline __m256 Channel(__m256i packed, int shift) {
  return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(packed, shift), _mm256_set1_epi32(0xFF)));
}

// Rounds to the nearest integer and clamps to 0 .. 255 (NaN gives 0).
[[gnu::always_inline]] inline __m256i ToBytes(__m256 v) {
  v = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
  return _mm256_cvtps_epi32(v);
}

// The texels at (x, y), one a lane, of a texture this wide.
[[gnu::always_inline]] inline __m256i Fetch(const std::uint32_t* texels, int width, __m256i x, __m256i y, bool gather) {
  if (gather) {
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(width)), x);
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4);
  }
  alignas(32) int xs[8], ys[8];
  alignas(32) std::uint32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(xs), x);
  _mm256_store_si256(reinterpret_cast<__m256i*>(ys), y);
  for (int k = 0; k < 8; ++k)
    lanes[k] = texels[static_cast<size_t>(ys[k]) * static_cast<size_t>(width) + static_cast<size_t>(xs[k])];
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
}

// The four-wide shaders start lane l at q + l x step and add 4 x step after every four pixels. The low
// half here holds one group of four, the high half the next, each reached by the same additions.
// Both halves are worked out at once in all eight lanes (each half as the low one), and the high half
// then takes the one addition more: fewer instructions for the many spans of a pixel or a few.
// offset holds l x step in lane l of each half, the same on every row of a triangle.
[[gnu::always_inline]] inline __m256 FirstGroups(float q, __m256 offset, __m256 step4) {
  const __m256 low = _mm256_add_ps(_mm256_set1_ps(q), offset);
  return _mm256_blend_ps(low, _mm256_add_ps(low, step4), 0xF0);
}

[[gnu::always_inline]] inline __m256 NextGroups(__m256 q, __m256 step4) {
  const __m256 low = _mm256_add_ps(_mm256_permute2f128_ps(q, q, 0x11), step4);
  return _mm256_blend_ps(low, _mm256_add_ps(low, step4), 0xF0);
}

template <BlendMode kBlend, bool kTextured, bool kSpecular, bool kPerspective>
void ShadeRows8(const SpanRows& rows, const PixelState& state) {
  // Held in locals: a colour written could, as far as the compiler knows, be the texture's size.
  const std::uint32_t* const texels = kTextured ? state.Texture->Pixels.data() : nullptr;
  const int texture_width = kTextured ? state.Texture->Width : 0, texture_height = kTextured ? state.Texture->Height : 0;
  const float bias = state.TexelBias;
  const bool depth_test = state.DepthTest, depth_write = state.DepthTest && state.DepthWrite;
  const bool gather = kTextured && state.Texture->Pixels.size() <= static_cast<size_t>(INT_MAX);
  const __m256i lanes = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const auto each = [](auto f) {
    [&]<int... K>(std::integer_sequence<int, K...>) {
      ((ShaderReads(K, kTextured, kSpecular, kPerspective) ? f(std::integral_constant<int, K>{}) : void()), ...);
    }(std::make_integer_sequence<int, kAttributes>{});
  };
  __m256 offset[kAttributes], step4[kAttributes];
  each([&](auto k) {
    step4[k] = _mm256_set1_ps(rows.step[k] * 4.0f);
    offset[k] = _mm256_mul_ps(_mm256_set_ps(3, 2, 1, 0, 3, 2, 1, 0), _mm256_set1_ps(rows.step[k]));
  });
  const __m256 k255 = _mm256_set1_ps(255.0f), inv255 = _mm256_set1_ps(1.0f / 255.0f);
  for (int row = 0; row < rows.count; ++row) {
    const Span& span = rows.spans[row];
    __m256 q[kAttributes];
    each([&](auto k) { q[k] = FirstGroups(span.q[k], offset[k], step4[k]); });
    for (int i = 0; i < span.count; i += 8) {
      const int n = span.count - i < 8 ? span.count - i : 8;
      const bool whole = n == 8;
      // A group the span ends inside is read and written under a mask of its first n lanes, so nothing
      // past its end is touched; the lanes beyond read as zero.
      const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
      const __m256 stored = whole ? _mm256_loadu_ps(span.depth + i) : _mm256_maskload_ps(span.depth + i, inside);
      __m256 pass = _mm256_castsi256_ps(inside);
      if (depth_test) pass = _mm256_and_ps(pass, _mm256_cmp_ps(q[kZ], stored, _CMP_LE_OQ));
      if (_mm256_movemask_ps(pass) != 0) {
        const __m256 w = kPerspective ? _mm256_div_ps(_mm256_set1_ps(1.0f), q[kRhw]) : _mm256_set1_ps(1.0f);
        const __m256 scale = _mm256_mul_ps(w, k255);
        __m256 r = _mm256_mul_ps(q[kR], scale), g = _mm256_mul_ps(q[kG], scale), b = _mm256_mul_ps(q[kB], scale);
        __m256 a = k255;
        if constexpr (kTextured) {
          const __m256i tx = WrapIndices(_mm256_mul_ps(q[kU], w), texture_width, bias);
          const __m256i ty = WrapIndices(_mm256_mul_ps(q[kV], w), texture_height, bias);
          const __m256i t = Fetch(texels, texture_width, tx, ty, gather);
          r = _mm256_mul_ps(_mm256_mul_ps(r, Channel(t, 16)), inv255);
          g = _mm256_mul_ps(_mm256_mul_ps(g, Channel(t, 8)), inv255);
          b = _mm256_mul_ps(_mm256_mul_ps(b, Channel(t, 0)), inv255);
          a = Channel(t, 24);
        }
        if constexpr (kSpecular) {
          r = _mm256_min_ps(k255, _mm256_add_ps(r, _mm256_mul_ps(q[kSr], scale)));
          g = _mm256_min_ps(k255, _mm256_add_ps(g, _mm256_mul_ps(q[kSg], scale)));
          b = _mm256_min_ps(k255, _mm256_add_ps(b, _mm256_mul_ps(q[kSb], scale)));
        }
        const __m256i old =
            whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(span.colour + i))
                  : _mm256_maskload_epi32(reinterpret_cast<const int*>(span.colour + i), inside);
        if constexpr (kBlend == BlendMode::SourceAlpha) {
          const __m256 alpha = _mm256_mul_ps(a, inv255);
          const __m256 dr = Channel(old, 16), dg = Channel(old, 8), db = Channel(old, 0);
          r = _mm256_add_ps(dr, _mm256_mul_ps(_mm256_sub_ps(r, dr), alpha));
          g = _mm256_add_ps(dg, _mm256_mul_ps(_mm256_sub_ps(g, dg), alpha));
          b = _mm256_add_ps(db, _mm256_mul_ps(_mm256_sub_ps(b, db), alpha));
        }
        const __m256i packed = _mm256_or_si256(
            _mm256_or_si256(_mm256_set1_epi32(static_cast<int>(0xFF000000u)), _mm256_slli_epi32(ToBytes(r), 16)),
            _mm256_or_si256(_mm256_slli_epi32(ToBytes(g), 8), ToBytes(b)));
        const __m256i colour_out = _mm256_blendv_epi8(old, packed, _mm256_castps_si256(pass));
        const __m256 depth_out = _mm256_blendv_ps(stored, q[kZ], pass);
        if (whole) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(span.colour + i), colour_out);
          if (depth_write) _mm256_storeu_ps(span.depth + i, depth_out);
        } else {
          _mm256_maskstore_epi32(reinterpret_cast<int*>(span.colour + i), inside, colour_out);
          if (depth_write) _mm256_maskstore_ps(span.depth + i, inside, depth_out);
        }
      }
      if (i + 8 < span.count) each([&](auto k) { q[k] = NextGroups(q[k], step4[k]); });
    }
  }
}

template <BlendMode kBlend, bool kTextured, bool kSpecular>
SpanShader PickPerspective(bool perspective) {
  return perspective ? &ShadeRows8<kBlend, kTextured, kSpecular, true> : &ShadeRows8<kBlend, kTextured, kSpecular, false>;
}

template <BlendMode kBlend>
SpanShader PickFlags(const ShaderKey& key) {
  if (key.Textured)
    return key.Specular ? PickPerspective<kBlend, true, true>(key.Perspective)
                        : PickPerspective<kBlend, true, false>(key.Perspective);
  return key.Specular ? PickPerspective<kBlend, false, true>(key.Perspective)
                      : PickPerspective<kBlend, false, false>(key.Perspective);
}

}  // namespace

}  // namespace gfx::reference

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace gfx::reference {

SpanShader PickAvx2SpanShader(const ShaderKey& key) {
  static const bool available = __builtin_cpu_supports("avx2");
  if (!available || key.Stage != StageMode::TextureTimesDiffuse) return nullptr;
  switch (key.Blend) {
    case BlendMode::Off: return PickFlags<BlendMode::Off>(key);
    case BlendMode::SourceAlpha: return PickFlags<BlendMode::SourceAlpha>(key);
    case BlendMode::General: return nullptr;
  }
  return nullptr;
}

}  // namespace gfx::reference

#else

namespace gfx::reference {
SpanShader PickAvx2SpanShader(const ShaderKey&) { return nullptr; }
}  // namespace gfx::reference

#endif
