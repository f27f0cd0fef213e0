/*
 * Builds the portable span shaders and chooses, for a draw's pixel state, which path's shader
 * fills its rows. ShaderKeyFor reduces the state to a key; PickSpanShader tries the AVX2 and then
 * the SSE2 path, within the limit read once from KORVEL_SPAN_PATH, and otherwise takes a portable
 * shader. The portable shaders are one template over the key's fields, reached through PickBlend,
 * PickFlags and PickPerspective, so each combination is its own loop with its branches settled at
 * compile time. Each pixel goes through the depth test, the stage combine, the specular add and
 * the blend, then its colour is stored with opaque alpha.
 */
#include "platform/gfx/reference/span.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/device.h"

namespace gfx::reference {

namespace {

struct Colour {
  float r, g, b, a;  // 0..255
};

// Channels come from bits 16..23 (r), 8..15 (g), 0..7 (b) and 24..31 (a): 0x80FF4000 gives r 255,
// g 64, b 0, a 128.
Colour Unpack(std::uint32_t p) {
  return {static_cast<float>((p >> 16) & 0xFF), static_cast<float>((p >> 8) & 0xFF), static_cast<float>(p & 0xFF),
          static_cast<float>(p >> 24)};
}

// Rounds to nearest and clamps to 0..255: 127.6 gives 128, 300 gives 255.
std::uint32_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 255.0f) return 255;
  return static_cast<std::uint32_t>(v + 0.5f);
}

// Texel index along one axis for point sampling with wrap addressing. Coordinates too large to
// address a texel sensibly (or not a number) sample texel 0.
inline int Wrap(float coordinate, int size, float bias) {
  const float t = coordinate * static_cast<float>(size) + bias;
  // Keeps t within ±2^30, so the cast to int below cannot overflow.
  if (!(t > -1073741824.0f && t < 1073741824.0f)) return 0;
  int i = static_cast<int>(t);
  // The cast truncates toward zero, so a negative fraction needs one subtracted: t = -0.5 casts to
  // 0 and becomes -1.
  i -= (t < static_cast<float>(i));  // floor
  // Power-of-two sizes wrap by masking: -1 & 3 is 3 for a size of 4.
  if ((size & (size - 1)) == 0) return i & (size - 1);
  i %= size;
  // The remainder takes the sign of i, so a negative one is moved up: size 3, i = -1 gives -1,
  // then 2.
  return i < 0 ? i + size : i;
}

inline std::uint32_t Texel(const Image& t, float u, float v, float bias) {
  // Rows are picked by v and columns by u, in a row-major pixel array.
  return t.Pixels[static_cast<size_t>(Wrap(v, t.Height, bias)) * static_cast<size_t>(t.Width) +
                  static_cast<size_t>(Wrap(u, t.Width, bias))];
}

float Argument(std::uint32_t arg, int channel, const Colour& texel, const Colour& diffuse) {
  // Any argument other than the texture reads the diffuse colour.
  const Colour& c = arg == kTaTexture ? texel : diffuse;  // diffuse and current are the same on stage 0
  return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
}

float Combine(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2, int channel, const Colour& texel,
              const Colour& diffuse) {
  switch (op) {
    case kTopSelectArg1: return Argument(arg1, channel, texel, diffuse);
    case kTopSelectArg2: return Argument(arg2, channel, texel, diffuse);
    case kTopModulate:
      // Dividing by 255 keeps the product in 0..255: 128 times 255 gives 128.
      return Argument(arg1, channel, texel, diffuse) * Argument(arg2, channel, texel, diffuse) / 255.0f;
    default: return Argument(kTaDiffuse, channel, texel, diffuse);  // disabled: the diffuse colour passes
  }
}

// Factors are 0..1; a factor not listed gives 0 for the colour channels and 1 for alpha.
float BlendFactor(std::uint32_t factor, int channel, const Colour& src, const Colour& dst) {
  auto pick = [channel](const Colour& c) { return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a; };
  switch (factor) {
    case kBlendZero: return 0.0f;
    case kBlendOne: return 1.0f;
    case kBlendSrcColor: return pick(src) / 255.0f;
    case kBlendInvSrcColor: return 1.0f - pick(src) / 255.0f;
    case kBlendSrcAlpha: return src.a / 255.0f;
    case kBlendInvSrcAlpha: return 1.0f - src.a / 255.0f;
    case kBlendDestAlpha: return dst.a / 255.0f;
    case kBlendInvDestAlpha: return 1.0f - dst.a / 255.0f;
    case kBlendDestColor: return pick(dst) / 255.0f;
    case kBlendInvDestColor: return 1.0f - pick(dst) / 255.0f;
    default: return channel == 3 ? 1.0f : 0.0f;
  }
}


template <StageMode kStage, BlendMode kBlend, bool kTextured, bool kSpecular, bool kPerspective>
void ShadeSpan(const Span& span, const float* step, const PixelState& state) {
  const Image* texture = state.Texture;
  float q[kAttributes];
  std::copy(span.q, span.q + kAttributes, q);
  // The lambda steps every attribute after each pixel, including those the depth test skips with
  // continue, so q always matches pixel i.
  for (int i = 0; i < span.count; ++i, [&] { for (int k = 0; k < kAttributes; ++k) q[k] += step[k]; }()) {
    const float z = q[kZ];
    float& stored = span.depth[i];
    // Written as !(z <= stored), so a NaN depth fails the test.
    if (state.DepthTest && !(z <= stored)) continue;
    // With perspective correction q holds attributes divided by w, so 1 / rhw recovers w and
    // multiplies them back; colours are interpolated in 0..1 and scaled to 0..255.
    const float w = kPerspective ? 1.0f / q[kRhw] : 1.0f;
    const float scale = 255.0f * w;
    const Colour diffuse{q[kR] * scale, q[kG] * scale, q[kB] * scale, q[kA] * scale};
    Colour src;
    if constexpr (kStage == StageMode::TextureTimesDiffuse) {
      if constexpr (kTextured) {
        const Colour t = Unpack(Texel(*texture, q[kU] * w, q[kV] * w, state.TexelBias));
        constexpr float k = 1.0f / 255.0f;
        // Texture times diffuse with alpha from the texture: texel r 255 and diffuse r 128 give
        // 128.
        src = {t.r * diffuse.r * k, t.g * diffuse.g * k, t.b * diffuse.b * k, t.a};
      } else {
        // Without a texture the diffuse colour passes and the pixel is opaque.
        src = {diffuse.r, diffuse.g, diffuse.b, 255.0f};
      }
    } else {
      // Without a texture a white texel stands in, so texture arguments read 255.
      const Colour t = kTextured ? Unpack(Texel(*texture, q[kU] * w, q[kV] * w, state.TexelBias)) : Colour{255, 255, 255, 255};
      src = {Combine(state.ColorOp, state.ColorArg1, state.ColorArg2, 0, t, diffuse),
             Combine(state.ColorOp, state.ColorArg1, state.ColorArg2, 1, t, diffuse),
             Combine(state.ColorOp, state.ColorArg1, state.ColorArg2, 2, t, diffuse),
             Combine(state.AlphaOp, state.AlphaArg1, state.AlphaArg2, 3, t, diffuse)};
    }
    // Specular is added after the stage and clamped at 255.
    if constexpr (kSpecular) {
      src.r = std::min(255.0f, src.r + q[kSr] * scale);
      src.g = std::min(255.0f, src.g + q[kSg] * scale);
      src.b = std::min(255.0f, src.b + q[kSb] * scale);
    }
    std::uint32_t& pixel = span.colour[i];
    if constexpr (kBlend == BlendMode::SourceAlpha) {
      const Colour dst = Unpack(pixel);
      // Source-alpha blending moves dst toward src by a: alpha 128 gives a about 0.502, so src r
      // 255 over dst r 0 gives about 128.
      const float a = src.a * (1.0f / 255.0f);
      src.r = dst.r + (src.r - dst.r) * a;
      src.g = dst.g + (src.g - dst.g) * a;
      src.b = dst.b + (src.b - dst.b) * a;
    } else if constexpr (kBlend == BlendMode::General) {
      const Colour dst = Unpack(pixel);
      const Colour s = src;
      // General blending sums the weighted source and destination; ToByte clamps a sum above 255.
      src.r = s.r * BlendFactor(state.SrcBlend, 0, s, dst) + dst.r * BlendFactor(state.DestBlend, 0, s, dst);
      src.g = s.g * BlendFactor(state.SrcBlend, 1, s, dst) + dst.g * BlendFactor(state.DestBlend, 1, s, dst);
      src.b = s.b * BlendFactor(state.SrcBlend, 2, s, dst) + dst.b * BlendFactor(state.DestBlend, 2, s, dst);
    }
    // The stored alpha is always 0xFF, whatever the source alpha.
    pixel = 0xFF000000u | (ToByte(src.r) << 16) | (ToByte(src.g) << 8) | ToByte(src.b);
    // Depth is written only when the test is on as well as writes.
    if (state.DepthTest && state.DepthWrite) stored = z;
  }
}

template <StageMode kStage, BlendMode kBlend, bool kTextured, bool kSpecular, bool kPerspective>
void ShadeRows(const SpanRows& rows, const PixelState& state) {
  // Every row shares the one step array; each starts from its own q.
  for (int r = 0; r < rows.count; ++r)
    ShadeSpan<kStage, kBlend, kTextured, kSpecular, kPerspective>(rows.spans[r], rows.step, state);
}

template <StageMode kStage, BlendMode kBlend, bool kTextured, bool kSpecular>
SpanShader PickPerspective(bool perspective) {
  return perspective ? &ShadeRows<kStage, kBlend, kTextured, kSpecular, true>
                     : &ShadeRows<kStage, kBlend, kTextured, kSpecular, false>;
}

template <StageMode kStage, BlendMode kBlend>
SpanShader PickFlags(bool textured, bool specular, bool perspective) {
  if (textured) {
    return specular ? PickPerspective<kStage, kBlend, true, true>(perspective)
                    : PickPerspective<kStage, kBlend, true, false>(perspective);
  }
  return specular ? PickPerspective<kStage, kBlend, false, true>(perspective)
                  : PickPerspective<kStage, kBlend, false, false>(perspective);
}

template <StageMode kStage>
SpanShader PickBlend(BlendMode blend, bool textured, bool specular, bool perspective) {
  switch (blend) {
    case BlendMode::Off: return PickFlags<kStage, BlendMode::Off>(textured, specular, perspective);
    case BlendMode::SourceAlpha: return PickFlags<kStage, BlendMode::SourceAlpha>(textured, specular, perspective);
    case BlendMode::General: break;
  }
  return PickFlags<kStage, BlendMode::General>(textured, specular, perspective);
}

}  // namespace

ShaderKey ShaderKeyFor(const PixelState& s, bool textured, bool perspective) {
  // The fast stage needs exactly one colour argument to be the texture, modulated by the other.
  const bool modulate = s.ColorOp == kTopModulate &&
                        ((s.ColorArg1 == kTaTexture && s.ColorArg2 != kTaTexture) ||
                         (s.ColorArg2 == kTaTexture && s.ColorArg1 != kTaTexture));
  const bool alpha_from_texture = (s.AlphaOp == kTopSelectArg1 && s.AlphaArg1 == kTaTexture) ||
                                  (s.AlphaOp == kTopSelectArg2 && s.AlphaArg2 == kTaTexture);
  ShaderKey key{modulate && alpha_from_texture ? StageMode::TextureTimesDiffuse : StageMode::General,
                BlendMode::Off, textured, s.Specular, perspective};
  if (s.Blend) {
    // One/Zero blending leaves the source unchanged, so it is shaded as blending off; with s.Blend
    // false the key stays Off.
    key.Blend = s.SrcBlend == kBlendSrcAlpha && s.DestBlend == kBlendInvSrcAlpha ? BlendMode::SourceAlpha
                : s.SrcBlend == kBlendOne && s.DestBlend == kBlendZero        ? BlendMode::Off
                                                                               : BlendMode::General;
  }
  return key;
}

SpanPath SpanPathLimit(const char* setting) {
  if (setting != nullptr && std::strcmp(setting, "portable") == 0) return SpanPath::Portable;
  if (setting != nullptr && std::strcmp(setting, "sse2") == 0) return SpanPath::Sse2;
  // No setting, or any other text, allows every path.
  return SpanPath::Avx2;
}

SpanShader PickPathSpanShader(const ShaderKey& key, SpanPath path) {
  switch (path) {
    case SpanPath::Portable: return PickPortableSpanShader(key);
    case SpanPath::Sse2: return PickSse2SpanShader(key);
    case SpanPath::Avx2: return PickAvx2SpanShader(key);
  }
  // Reached only for a path value outside the three enumerators.
  return nullptr;
}

SpanPath AllowedSpanPath() {
  // A function-local static: the environment is read on the first call only, and C++ makes that
  // first initialisation happen once even across threads.
  static const SpanPath limit = SpanPathLimit(std::getenv("KORVEL_SPAN_PATH"));
  return limit;
}

DrawShaders PickDrawShaders(const PixelState& state) {
  // Both the affine and the perspective shader are picked for the draw; textured is true only with
  // a non-empty texture bound.
  const bool textured = state.Texture != nullptr && !state.Texture->Empty();
  return {PickSpanShader(ShaderKeyFor(state, textured, false)), PickSpanShader(ShaderKeyFor(state, textured, true))};
}

SpanShader PickSpanShader(const ShaderKey& key) {
  for (SpanPath path : {SpanPath::Avx2, SpanPath::Sse2}) {
    // Relies on the enumerators' order, Portable < Sse2 < Avx2: a path wider than the limit is
    // skipped.
    if (path > AllowedSpanPath()) continue;
    if (SpanShader shader = PickPathSpanShader(key, path)) return shader;
  }
  // The portable path always has a shader, so this never returns nothing.
  return PickPortableSpanShader(key);
}

SpanShader PickPortableSpanShader(const ShaderKey& key) {
  const bool textured = key.Textured, specular = key.Specular, perspective = key.Perspective;
  return key.Stage == StageMode::TextureTimesDiffuse
             ? PickBlend<StageMode::TextureTimesDiffuse>(key.Blend, textured, specular, perspective)
             : PickBlend<StageMode::General>(key.Blend, textured, specular, perspective);
}

}  // namespace gfx::reference
