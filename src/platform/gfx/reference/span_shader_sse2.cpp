// The common spans (texture x diffuse, alpha from the texture, no blending or source-alpha blending)
// four pixels at a time with SSE2, which every x86-64 processor has, and with WebAssembly's SIMD in the
// browser build (Emscripten maps the SSE2 intrinsics onto it). Other processors, and other states, use
// the portable shaders.
#include "platform/gfx/reference/span.h"
#include "platform/gfx/reference/span_reads.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace gfx::reference {

namespace {

#if defined(__wasm_simd128__)
// Emscripten's SSE2 conversions go lane by lane through the C library; these give the same results for
// the values converted here (below 2^30 in magnitude, rounded to nearest even) in one instruction each.
[[gnu::always_inline]] inline __m128i TruncateToInt(__m128 v) { return wasm_i32x4_trunc_sat_f32x4(v); }
[[gnu::always_inline]] inline __m128i RoundToInt(__m128 v) { return wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(v)); }
#else
[[gnu::always_inline]] inline __m128i TruncateToInt(__m128 v) { return _mm_cvttps_epi32(v); }
[[gnu::always_inline]] inline __m128i RoundToInt(__m128 v) { return _mm_cvtps_epi32(v); }
#endif

// Texel indices along one axis for four coordinates: floor(c x size + bias) wrapped into 0 .. size - 1.
// Coordinates too large to address a texel sensibly (or not a number) sample texel 0.
[[gnu::always_inline]] inline __m128i WrapIndices(__m128 c, int size, float bias) {
  const __m128 t = _mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(static_cast<float>(size))), _mm_set1_ps(bias));
  const __m128 limit = _mm_set1_ps(1073741824.0f);
  const __m128 in_range = _mm_and_ps(_mm_cmplt_ps(t, limit), _mm_cmpgt_ps(t, _mm_sub_ps(_mm_setzero_ps(), limit)));
  const __m128 safe = _mm_and_ps(t, in_range);
  __m128i i = TruncateToInt(safe);
  // Truncation rounds negative values up: step them down to the floor.
  i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(safe, _mm_cvtepi32_ps(i))));
  if ((size & (size - 1)) == 0) return _mm_and_si128(i, _mm_set1_epi32(size - 1));
  alignas(16) int lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), i);
  for (int& lane : lanes) {
    lane %= size;
    if (lane < 0) lane += size;
  }
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

[[gnu::always_inline]] inline __m128 Channel(__m128i packed, int shift) {
  return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(packed, shift), _mm_set1_epi32(0xFF)));
}

// Rounds to the nearest integer and clamps to 0 .. 255 (NaN gives 0).
[[gnu::always_inline]] inline __m128i ToBytes(__m128 v) {
  v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  return RoundToInt(v);
}

// The first n (1 .. 3) words at p in the low lanes, the others zero: a group the span ends inside
// touches nothing past its end.
[[gnu::always_inline]] inline __m128i LoadFirst(const void* p, int n) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  std::uint32_t word;
  if (n == 1) {
    std::memcpy(&word, bytes, sizeof word);
    return _mm_cvtsi32_si128(static_cast<int>(word));
  }
  const __m128i low = _mm_loadl_epi64(static_cast<const __m128i*>(p));
  if (n == 2) return low;
  std::memcpy(&word, bytes + 8, sizeof word);
  return _mm_unpacklo_epi64(low, _mm_cvtsi32_si128(static_cast<int>(word)));
}

// Stores the low n (1 .. 3) lanes of v at p.
[[gnu::always_inline]] inline void StoreFirst(void* p, __m128i v, int n) {
  auto* bytes = static_cast<unsigned char*>(p);
  std::uint32_t word;
  if (n == 1) {
    word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(bytes, &word, sizeof word);
    return;
  }
  _mm_storel_epi64(static_cast<__m128i*>(p), v);
  if (n == 2) return;
  word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
  std::memcpy(bytes + 8, &word, sizeof word);
}

template <BlendMode kBlend, bool kTextured, bool kSpecular, bool kPerspective>
void ShadeRows4(const SpanRows& rows, const PixelState& state) {
  // Held in locals: a colour written could, as far as the compiler knows, be the texture's size.
  const std::uint32_t* const texels = kTextured ? state.Texture->Pixels.data() : nullptr;
  const int texture_width = kTextured ? state.Texture->Width : 0, texture_height = kTextured ? state.Texture->Height : 0;
  const size_t tw = static_cast<size_t>(texture_width);
  const float bias = state.TexelBias;
  const bool depth_test = state.DepthTest, depth_write = state.DepthTest && state.DepthWrite;
  const __m128 lane = _mm_set_ps(3, 2, 1, 0);
  const auto each = [](auto f) {
    [&]<int... K>(std::integer_sequence<int, K...>) {
      ((ShaderReads(K, kTextured, kSpecular, kPerspective) ? f(std::integral_constant<int, K>{}) : void()), ...);
    }(std::make_integer_sequence<int, kAttributes>{});
  };
  // Lane l starts at q + l x step on every row.
  __m128 offset[kAttributes], step4[kAttributes];
  each([&](auto k) {
    offset[k] = _mm_mul_ps(lane, _mm_set1_ps(rows.step[k]));
    step4[k] = _mm_set1_ps(rows.step[k] * 4.0f);
  });
  const __m128 k255 = _mm_set1_ps(255.0f), inv255 = _mm_set1_ps(1.0f / 255.0f);
  for (int row = 0; row < rows.count; ++row) {
    const Span& span = rows.spans[row];
    __m128 q[kAttributes];
    each([&](auto k) { q[k] = _mm_add_ps(_mm_set1_ps(span.q[k]), offset[k]); });
    for (int i = 0; i < span.count; i += 4) {
      const int n = std::min(4, span.count - i);
      const bool whole = n == 4;
      const __m128 stored = whole ? _mm_loadu_ps(span.depth + i) : _mm_castsi128_ps(LoadFirst(span.depth + i, n));
      __m128 pass = _mm_cmplt_ps(lane, _mm_set1_ps(static_cast<float>(n)));
      if (depth_test) pass = _mm_and_ps(pass, _mm_cmple_ps(q[kZ], stored));
      if (_mm_movemask_ps(pass) != 0) {
        const __m128 w = kPerspective ? _mm_div_ps(_mm_set1_ps(1.0f), q[kRhw]) : _mm_set1_ps(1.0f);
        const __m128 scale = _mm_mul_ps(w, k255);
        __m128 r = _mm_mul_ps(q[kR], scale), g = _mm_mul_ps(q[kG], scale), b = _mm_mul_ps(q[kB], scale);
        __m128 a = k255;
        if constexpr (kTextured) {
          const __m128i tx = WrapIndices(_mm_mul_ps(q[kU], w), texture_width, bias);
          const __m128i ty = WrapIndices(_mm_mul_ps(q[kV], w), texture_height, bias);
          alignas(16) int xs[4], ys[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(xs), tx);
          _mm_store_si128(reinterpret_cast<__m128i*>(ys), ty);
          const __m128i t = _mm_set_epi32(static_cast<int>(texels[static_cast<size_t>(ys[3]) * tw + static_cast<size_t>(xs[3])]),
                                          static_cast<int>(texels[static_cast<size_t>(ys[2]) * tw + static_cast<size_t>(xs[2])]),
                                          static_cast<int>(texels[static_cast<size_t>(ys[1]) * tw + static_cast<size_t>(xs[1])]),
                                          static_cast<int>(texels[static_cast<size_t>(ys[0]) * tw + static_cast<size_t>(xs[0])]));
          r = _mm_mul_ps(_mm_mul_ps(r, Channel(t, 16)), inv255);
          g = _mm_mul_ps(_mm_mul_ps(g, Channel(t, 8)), inv255);
          b = _mm_mul_ps(_mm_mul_ps(b, Channel(t, 0)), inv255);
          a = Channel(t, 24);
        }
        if constexpr (kSpecular) {
          r = _mm_min_ps(k255, _mm_add_ps(r, _mm_mul_ps(q[kSr], scale)));
          g = _mm_min_ps(k255, _mm_add_ps(g, _mm_mul_ps(q[kSg], scale)));
          b = _mm_min_ps(k255, _mm_add_ps(b, _mm_mul_ps(q[kSb], scale)));
        }
        const __m128i old = whole ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(span.colour + i))
                                  : LoadFirst(span.colour + i, n);
        if constexpr (kBlend == BlendMode::SourceAlpha) {
          const __m128 alpha = _mm_mul_ps(a, inv255);
          const __m128 dr = Channel(old, 16), dg = Channel(old, 8), db = Channel(old, 0);
          r = _mm_add_ps(dr, _mm_mul_ps(_mm_sub_ps(r, dr), alpha));
          g = _mm_add_ps(dg, _mm_mul_ps(_mm_sub_ps(g, dg), alpha));
          b = _mm_add_ps(db, _mm_mul_ps(_mm_sub_ps(b, db), alpha));
        }
        const __m128i packed = _mm_or_si128(
            _mm_or_si128(_mm_set1_epi32(static_cast<int>(0xFF000000u)), _mm_slli_epi32(ToBytes(r), 16)),
            _mm_or_si128(_mm_slli_epi32(ToBytes(g), 8), ToBytes(b)));
        const __m128i mask = _mm_castps_si128(pass);
        const __m128i colour_out = _mm_or_si128(_mm_and_si128(mask, packed), _mm_andnot_si128(mask, old));
        const __m128 depth_out = _mm_or_ps(_mm_and_ps(pass, q[kZ]), _mm_andnot_ps(pass, stored));
        if (whole) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(span.colour + i), colour_out);
          if (depth_write) _mm_storeu_ps(span.depth + i, depth_out);
        } else {
          StoreFirst(span.colour + i, colour_out, n);
          if (depth_write) StoreFirst(span.depth + i, _mm_castps_si128(depth_out), n);
        }
      }
      if (i + 4 < span.count) each([&](auto k) { q[k] = _mm_add_ps(q[k], step4[k]); });
    }
  }
}

template <BlendMode kBlend, bool kTextured, bool kSpecular>
SpanShader PickPerspective(bool perspective) {
  return perspective ? &ShadeRows4<kBlend, kTextured, kSpecular, true> : &ShadeRows4<kBlend, kTextured, kSpecular, false>;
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

SpanShader PickSse2SpanShader(const ShaderKey& key) {
  if (key.Stage != StageMode::TextureTimesDiffuse) return nullptr;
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
SpanShader PickSse2SpanShader(const ShaderKey&) { return nullptr; }
}  // namespace gfx::reference

#endif
