// The spans the SSE2 shaders cover, eight pixels at a time with AVX2 where the processor has it (asked
// at run time; the rest of the program is built for plain x86-64). Every value is worked out exactly as
// the four-wide shaders do, step for step, so the pixels and depths are the same bits.
#include "platform/gfx/reference/span.h"
#include "platform/gfx/reference/span_reads.h"
#include "platform/gfx/pipeline/avx2_functions.h"

#if defined(KORVEL_X86_AVX2)
#include <immintrin.h>

#include <climits>
#include <type_traits>
#include <utility>

KORVEL_AVX2_BEGIN

namespace gfx::reference {

namespace {

// Texel indices along one axis for eight coordinates: floor(c x size + bias) wrapped into 0 .. size - 1.
// Coordinates too large to address a texel sensibly (or not a number) sample texel 0.
// scale holds the size and bias the texel bias in every lane; wrap_mask is size - 1 where size is a power
// of two, else -1 (all worked out once for a shader call).
// kMasked: the caller knows wrap_mask is not below zero.
template <bool kMasked>
[[gnu::always_inline]] inline __m256i WrapIndices(__m256 c, int size, __m256 scale, int wrap_mask, __m256 bias) {
  const __m256 t = _mm256_add_ps(_mm256_mul_ps(c, scale), bias);
  // |t| < 2^30, by clearing the sign bit: not a number fails it.
  const __m256 magnitude = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), t);
  const __m256 in_range = _mm256_cmp_ps(magnitude, _mm256_set1_ps(1073741824.0f), _CMP_LT_OQ);
  const __m256 safe = _mm256_and_ps(t, in_range);
  // Rounded down before the conversion, which truncates: the floor the other paths work out.
  const __m256i i = _mm256_cvttps_epi32(_mm256_floor_ps(safe));
  if (kMasked || wrap_mask >= 0) return _mm256_and_si256(i, _mm256_set1_epi32(wrap_mask));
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

// Rounds to the nearest integer and clamps to 0 .. 255 (NaN gives 0). kAtMost255: v is 255 or less
// already (or not a number), so the upper clamp would change nothing.
template <bool kAtMost255 = false>
[[gnu::always_inline]] inline __m256i ToBytes(__m256 v) {
  v = _mm256_max_ps(v, _mm256_setzero_ps());
  if constexpr (!kAtMost255) v = _mm256_min_ps(v, _mm256_set1_ps(255.0f));
  return _mm256_cvtps_epi32(v);
}

// The texels at (x, y), one a lane, of a texture this wide. A row's first texel is y shifted left by
// row_shift where the width is a power of two (row_shift >= 0): the same index as multiplying, sooner
// (the gather waits for it). kShifted: the caller knows gather holds and row_shift is not below zero.
template <bool kShifted>
[[gnu::always_inline]] inline __m256i Fetch(const std::uint32_t* texels, int width, int row_shift, __m256i x, __m256i y,
                                            bool gather) {
  if (kShifted || gather) {
    const __m256i row = kShifted || row_shift >= 0 ? _mm256_sllv_epi32(y, _mm256_set1_epi32(row_shift))
                                                   : _mm256_mullo_epi32(y, _mm256_set1_epi32(width));
    const __m256i index = _mm256_add_epi32(row, x);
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
  const __m256 bias = _mm256_set1_ps(state.TexelBias);
  const __m256 scale_x = _mm256_set1_ps(static_cast<float>(texture_width));
  const __m256 scale_y = _mm256_set1_ps(static_cast<float>(texture_height));
  const auto wrap_mask = [](int size) { return (size & (size - 1)) == 0 ? size - 1 : -1; };
  const int wrap_x = wrap_mask(texture_width), wrap_y = wrap_mask(texture_height);
  const int row_shift = wrap_x >= 0 ? __builtin_popcount(static_cast<unsigned>(wrap_x)) : -1;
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
  // The rows, with kPowerOfTwo where the texture's sides are both powers of two and gathered from: then
  // the loop tests neither for every eight pixels (the compiler kept those tests inside it).
  const auto shade_rows = [&](auto power_of_two) __attribute__((always_inline)) {
    constexpr bool kPowerOfTwo = decltype(power_of_two)::value;
    // Shades eight lanes whose attributes are q: inside marks the lanes that are pixels, stored holds their
    // depths (zero in the others); read_old gives their colours and write(colour, depth) stores them.
    const auto shade = [&](const __m256* q, __m256i inside, __m256 stored, auto read_old, auto write)
        __attribute__((always_inline)) {
      __m256 pass = _mm256_castsi256_ps(inside);
      if (depth_test) pass = _mm256_and_ps(pass, _mm256_cmp_ps(q[kZ], stored, _CMP_LE_OQ));
      if (_mm256_movemask_ps(pass) == 0) return;
      const __m256 w = kPerspective ? _mm256_div_ps(_mm256_set1_ps(1.0f), q[kRhw]) : _mm256_set1_ps(1.0f);
      const __m256 scale = _mm256_mul_ps(w, k255);
      __m256 r = _mm256_mul_ps(q[kR], scale), g = _mm256_mul_ps(q[kG], scale), b = _mm256_mul_ps(q[kB], scale);
      __m256 a = k255;
      if constexpr (kTextured) {
        const __m256i tx = WrapIndices<kPowerOfTwo>(_mm256_mul_ps(q[kU], w), texture_width, scale_x, wrap_x, bias);
        const __m256i ty = WrapIndices<kPowerOfTwo>(_mm256_mul_ps(q[kV], w), texture_height, scale_y, wrap_y, bias);
        const __m256i t = Fetch<kPowerOfTwo>(texels, texture_width, row_shift, tx, ty, gather);
        r = _mm256_mul_ps(_mm256_mul_ps(r, Channel(t, 16)), inv255);
        g = _mm256_mul_ps(_mm256_mul_ps(g, Channel(t, 8)), inv255);
        b = _mm256_mul_ps(_mm256_mul_ps(b, Channel(t, 0)), inv255);
        a = _mm256_cvtepi32_ps(_mm256_srli_epi32(t, 24));  // the top byte: nothing above it to mask off
      }
      if constexpr (kSpecular) {
        r = _mm256_min_ps(k255, _mm256_add_ps(r, _mm256_mul_ps(q[kSr], scale)));
        g = _mm256_min_ps(k255, _mm256_add_ps(g, _mm256_mul_ps(q[kSg], scale)));
        b = _mm256_min_ps(k255, _mm256_add_ps(b, _mm256_mul_ps(q[kSb], scale)));
      }
      const __m256i old = read_old();
      if constexpr (kBlend == BlendMode::SourceAlpha) {
        const __m256 alpha = _mm256_mul_ps(a, inv255);
        const __m256 dr = Channel(old, 16), dg = Channel(old, 8), db = Channel(old, 0);
        r = _mm256_add_ps(dr, _mm256_mul_ps(_mm256_sub_ps(r, dr), alpha));
        g = _mm256_add_ps(dg, _mm256_mul_ps(_mm256_sub_ps(g, dg), alpha));
        b = _mm256_add_ps(db, _mm256_mul_ps(_mm256_sub_ps(b, db), alpha));
      }
      const __m256i packed = _mm256_or_si256(
          _mm256_or_si256(_mm256_set1_epi32(static_cast<int>(0xFF000000u)),
                          _mm256_slli_epi32(ToBytes<kSpecular>(r), 16)),
          _mm256_or_si256(_mm256_slli_epi32(ToBytes<kSpecular>(g), 8), ToBytes<kSpecular>(b)));
      write(_mm256_blendv_epi8(old, packed, _mm256_castps_si256(pass)), _mm256_blendv_ps(stored, q[kZ], pass));
    };
    const __m256i half_lanes = _mm256_set_epi32(3, 2, 1, 0, 3, 2, 1, 0);
    for (int row = 0; row < rows.count; ++row) {
      const Span& span = rows.spans[row];
      __m256 q[kAttributes];
      if (span.count <= 4 && row + 1 < rows.count && rows.spans[row + 1].count <= 4) {
        // Two rows of four pixels or fewer in one pass, each in a half as if it were the span's first group:
        // most spans are that short, and would leave half of the lanes idle. The rows share no pixel.
        const Span& next = rows.spans[++row];
        // Each group of four attributes of both rows in one register (this row's low, the next row's high),
        // from which one shuffle spreads an attribute over its row's half.
        const __m256 both[3] = {_mm256_set_m128(_mm_loadu_ps(next.q), _mm_loadu_ps(span.q)),
                                _mm256_set_m128(_mm_loadu_ps(next.q + 4), _mm_loadu_ps(span.q + 4)),
                                _mm256_set_m128(_mm_loadu_ps(next.q + 8), _mm_loadu_ps(span.q + 8))};
        each([&](auto k) {
          constexpr int kLane = k % 4;
          q[k] = _mm256_add_ps(_mm256_permute_ps(both[k / 4], _MM_SHUFFLE(kLane, kLane, kLane, kLane)), offset[k]);
        });
        const __m256i inside =
            _mm256_cmpgt_epi32(_mm256_set_m128i(_mm_set1_epi32(next.count), _mm_set1_epi32(span.count)), half_lanes);
        const __m128i low = _mm256_castsi256_si128(inside), high = _mm256_extracti128_si256(inside, 1);
        const __m256 stored = _mm256_set_m128(_mm_maskload_ps(next.depth, high), _mm_maskload_ps(span.depth, low));
        shade(
            q, inside, stored,
            [&] {
              return _mm256_set_m128i(_mm_maskload_epi32(reinterpret_cast<const int*>(next.colour), high),
                                      _mm_maskload_epi32(reinterpret_cast<const int*>(span.colour), low));
            },
            [&](__m256i colour, __m256 depth) {
              _mm_maskstore_epi32(reinterpret_cast<int*>(span.colour), low, _mm256_castsi256_si128(colour));
              _mm_maskstore_epi32(reinterpret_cast<int*>(next.colour), high, _mm256_extracti128_si256(colour, 1));
              if (depth_write) {
                _mm_maskstore_ps(span.depth, low, _mm256_castps256_ps128(depth));
                _mm_maskstore_ps(next.depth, high, _mm256_extractf128_ps(depth, 1));
              }
            });
        continue;
      }
      each([&](auto k) { q[k] = FirstGroups(span.q[k], offset[k], step4[k]); });
      for (int i = 0; i < span.count; i += 8) {
        const int n = span.count - i < 8 ? span.count - i : 8;
        std::uint32_t* const colour = span.colour + i;
        float* const depth = span.depth + i;
        if (n == 8) {
          shade(
              q, _mm256_set1_epi32(-1), _mm256_loadu_ps(depth),
              [&] { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colour)); },
              [&](__m256i colour_out, __m256 depth_out) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(colour), colour_out);
                if (depth_write) _mm256_storeu_ps(depth, depth_out);
              });
        } else {
          // A group the span ends inside is read and written under a mask of its first n lanes, so nothing
          // past its end is touched; the lanes beyond read as zero.
          const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
          shade(
              q, inside, _mm256_maskload_ps(depth, inside),
              [&] { return _mm256_maskload_epi32(reinterpret_cast<const int*>(colour), inside); },
              [&](__m256i colour_out, __m256 depth_out) {
                _mm256_maskstore_epi32(reinterpret_cast<int*>(colour), inside, colour_out);
                if (depth_write) _mm256_maskstore_ps(depth, inside, depth_out);
              });
        }
        if (i + 8 < span.count) each([&](auto k) { q[k] = NextGroups(q[k], step4[k]); });
      }
    }
  };
  if (kTextured && gather && wrap_x >= 0 && wrap_y >= 0)
    shade_rows(std::bool_constant<kTextured>{});
  else
    shade_rows(std::false_type{});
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

KORVEL_AVX2_END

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
