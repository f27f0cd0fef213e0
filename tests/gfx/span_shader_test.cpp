#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/reference/span.h"

namespace {

using gfx::reference::BlendMode;
using gfx::reference::ShaderKey;
using gfx::reference::StageMode;

using gfx::reference::SpanPath;

struct Pixels {
  std::vector<std::uint32_t> colour;
  std::vector<float> depth;
};

// The vectorised shaders must give the portable ones' pixels (to the rounding of their different
// stepping) on short spans, and each other's exactly, bit for bit: spans of every length against textures of
// power-of-two and other sizes, with depth tests that pass and fail, in every state they cover.
TEST(GfxSpanShader, VectorShadersMatchThePortableOnesAndEachOther) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  gfx::Image textures[2] = {gfx::Image(8, 4), gfx::Image(5, 3)};
  for (gfx::Image& t : textures)
    for (std::uint32_t& p : t.Pixels) p = static_cast<std::uint32_t>(random());
  int compared = 0;
  for (const BlendMode blend : {BlendMode::Off, BlendMode::SourceAlpha})
    for (const bool textured : {false, true})
      for (const bool specular : {false, true})
        for (const bool perspective : {false, true})
          for (const bool depth_test : {false, true}) {
            const ShaderKey key{StageMode::TextureTimesDiffuse, blend, textured, specular, perspective};
            const auto portable = gfx::reference::PickPortableSpanShader(key);
            for (const gfx::Image& texture : textures)
              for (int count = 1; count <= 27; ++count) {
                gfx::reference::PixelState state;
                state.Texture = textured ? &texture : nullptr;
                state.Specular = specular;
                state.DepthTest = depth_test;
                state.TexelBias = count % 2 == 0 ? gfx::reference::kScreenTexelBias : 0.0f;
                Pixels before{std::vector<std::uint32_t>(static_cast<size_t>(count) + 1),
                              std::vector<float>(static_cast<size_t>(count) + 1)};
                for (auto& c : before.colour) c = static_cast<std::uint32_t>(random());
                for (auto& d : before.depth) d = unit(random);
                gfx::reference::Span span{};
                gfx::reference::SpanRows rows{&span, 1, {}};
                span.count = count;
                span.q[gfx::reference::kRhw] = 0.5f + unit(random);
                for (int k = 0; k < gfx::reference::kAttributes; ++k) {
                  if (k != gfx::reference::kRhw) span.q[k] = unit(random) * (k >= gfx::reference::kU ? 7.0f : 0.4f);
                  rows.step[k] = (unit(random) - 0.5f) * 0.05f;
                }
                const auto shade = [&](gfx::reference::SpanShader shader) {
                  Pixels out = before;
                  span.colour = out.colour.data(), span.depth = out.depth.data();
                  shader(rows, state);
                  return out;
                };
                const Pixels expected = shade(portable);
                const Pixels* first_vector = nullptr;
                Pixels results[2];
                int path_index = 0;
                for (const SpanPath path : {SpanPath::Sse2, SpanPath::Avx2}) {
                  const auto vector = gfx::reference::PickPathSpanShader(key, path);
                  if (vector == nullptr) continue;  // not on this processor: nothing to compare
                  const Pixels& got = results[path_index++] = shade(vector);
                  // Over long spans the different stepping can move a texture coordinate across a
                  // texel edge: the portable shader is the judge on short spans only.
                  for (size_t i = 0; count <= 11 && i < before.colour.size(); ++i) {
                    const std::uint32_t a = expected.colour[i], b = got.colour[i];
                    for (int shift : {0, 8, 16})
                      ASSERT_LE(std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)), 1)
                          << "pixel " << i << " of " << count << std::hex << " " << a << " " << b;
                  }
                  // The portable shader steps through the span in another order: depths agree to rounding.
                  for (size_t i = 0; count <= 11 && i < before.depth.size(); ++i) ASSERT_NEAR(expected.depth[i], got.depth[i], 1e-6f) << i;
                  EXPECT_EQ(got.colour.back(), before.colour.back());  // nothing past the span
                  EXPECT_EQ(got.depth.back(), before.depth.back());
                  if (first_vector == nullptr) {
                    first_vector = &got;
                  } else {
                    ASSERT_EQ(got.colour, first_vector->colour) << "span of " << count;
                    ASSERT_EQ(0, std::memcmp(got.depth.data(), first_vector->depth.data(), sizeof(float) * got.depth.size()))
                        << "span of " << count;
                  }
                  ++compared;
                }
              }
          }
  if (compared == 0) GTEST_SKIP() << "no vector shaders on this processor";
}

// Rows handed to a shader together come out as each row shaded on its own, on every path: nothing of
// one row (its start, its last group, a depth that failed) carries into the next. Rows of every length up
// to three groups, short ones after each other and between long ones, as a triangle's rows come.
TEST(GfxSpanShader, RowsShadedTogetherMatchRowsShadedOneByOne) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  gfx::Image texture(8, 8);
  for (std::uint32_t& p : texture.Pixels) p = static_cast<std::uint32_t>(random());
  const int counts[] = {1, 3, 4, 2, 9, 4, 1, 17, 2, 2, 5, 3, 24, 4};
  constexpr int kRows = static_cast<int>(std::size(counts)), kWidth = 26;
  int compared = 0;
  for (const BlendMode blend : {BlendMode::Off, BlendMode::SourceAlpha})
    for (const bool perspective : {false, true})
      for (const SpanPath path : {SpanPath::Portable, SpanPath::Sse2, SpanPath::Avx2}) {
        const ShaderKey key{StageMode::TextureTimesDiffuse, blend, true, true, perspective};
        const auto shader = gfx::reference::PickPathSpanShader(key, path);
        if (shader == nullptr) continue;
        gfx::reference::PixelState state;
        state.Texture = &texture;
        state.Specular = true;
        Pixels before{std::vector<std::uint32_t>(kRows * kWidth), std::vector<float>(kRows * kWidth)};
        for (auto& c : before.colour) c = static_cast<std::uint32_t>(random());
        for (auto& d : before.depth) d = unit(random);
        gfx::reference::Span spans[kRows] = {};
        gfx::reference::SpanRows all{spans, kRows, {}};
        for (int k = 0; k < gfx::reference::kAttributes; ++k) all.step[k] = (unit(random) - 0.5f) * 0.05f;
        for (int r = 0; r < kRows; ++r) {
          spans[r].count = counts[r];
          spans[r].q[gfx::reference::kRhw] = 0.5f + unit(random);
          for (int k = 0; k < gfx::reference::kAttributes; ++k)
            if (k != gfx::reference::kRhw) spans[r].q[k] = unit(random) * (k >= gfx::reference::kU ? 7.0f : 0.4f);
        }
        const auto shade = [&](bool together) {
          Pixels out = before;
          gfx::reference::Span placed[kRows];
          for (int r = 0; r < kRows; ++r) {
            const size_t at = static_cast<size_t>(r * kWidth + r % 2);  // a pixel in on odd rows
            placed[r] = spans[r];
            placed[r].colour = out.colour.data() + at, placed[r].depth = out.depth.data() + at;
          }
          gfx::reference::SpanRows rows = all;
          rows.spans = placed;
          if (together) {
            shader(rows, state);
          } else {
            for (int r = 0; r < kRows; ++r) {
              rows.spans = &placed[r], rows.count = 1;
              shader(rows, state);
            }
          }
          return out;
        };
        const Pixels one_by_one = shade(false), together = shade(true);
        EXPECT_NE(one_by_one.colour, before.colour);
        ASSERT_EQ(together.colour, one_by_one.colour) << static_cast<int>(path);
        ASSERT_EQ(0, std::memcmp(together.depth.data(), one_by_one.depth.data(), sizeof(float) * together.depth.size()))
            << static_cast<int>(path);
        ++compared;
      }
  EXPECT_GE(compared, 4);  // the portable path at least
}

// Texel coordinates anywhere pick the same texel on every path: negative ones (rounded down, not towards
// zero), whole numbers and the floats just beside them, values past 2^23 (whole already) and past 2^30 or
// not a number (texel 0), on textures whose sides are both powers of two, neither, or only one of them.
TEST(GfxSpanShader, EveryPathPicksTheSameTexelForAnyCoordinate) {
  const float coordinates[] = {0.0f, -0.0f, 0.5f, -0.5f, -1.0f, -1.5f, 3.0f, std::nextafter(3.0f, 0.0f),
                               std::nextafter(-3.0f, 0.0f), -7.25f, 12.75f, 8388609.0f, -8388609.0f,
                               16777215.0f, 1073741000.0f, 1073741824.0f, -1073741824.0f, 3e9f, -3e9f,
                               std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  gfx::Image textures[4] = {gfx::Image(8, 4), gfx::Image(5, 3), gfx::Image(8, 3), gfx::Image(5, 4)};
  std::uint32_t next = 1;
  for (gfx::Image& t : textures)
    for (std::uint32_t& p : t.Pixels) p = (next++ * 0x01030507u) | 0xFF000000u;
  int compared = 0;
  for (const gfx::Image& texture : textures)
    for (const float u : coordinates)
      for (const float v : {0.25f, -2.5f, std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<std::uint32_t> first;
        for (const SpanPath path : {SpanPath::Portable, SpanPath::Sse2, SpanPath::Avx2}) {
          const auto shader =
              gfx::reference::PickPathSpanShader({StageMode::TextureTimesDiffuse, BlendMode::Off, true, false, false}, path);
          if (shader == nullptr) continue;
          gfx::reference::PixelState state;
          state.Texture = &texture;
          state.DepthTest = false;
          std::vector<std::uint32_t> colour(9, 0u);
          std::vector<float> depth(9, 1.0f);
          gfx::reference::Span span{};
          span.colour = colour.data(), span.depth = depth.data(), span.count = 9;  // a group of eight and one more
          for (float& q : span.q) q = 1.0f;
          span.q[gfx::reference::kU] = u / static_cast<float>(texture.Width);
          span.q[gfx::reference::kV] = v / static_cast<float>(texture.Height);
          const gfx::reference::SpanRows rows{&span, 1, {}};  // no steps: every pixel the same texel
          shader(rows, state);
          if (first.empty()) {
            first = colour;
          } else {
            ASSERT_EQ(colour, first) << "u " << u << " v " << v << " on a texture " << texture.Width << " x "
                                     << texture.Height << ", path " << static_cast<int>(path);
            ++compared;
          }
        }
      }
  if (compared == 0) GTEST_SKIP() << "no vector shaders on this processor";
}

// Colours past white (bright vertex colours, specular on top) clamp alike on the vector paths, bit for
// bit, blended or not (the portable one rounds its own way).
TEST(GfxSpanShader, VectorPathsClampBrightColoursAlike) {
  gfx::Image texture(4, 4);
  std::uint32_t next = 7;
  for (std::uint32_t& p : texture.Pixels) p = next++ * 0x3B1D0F27u;
  texture.Pixels[0] = 0xFFFFFFFFu;  // an opaque white texel among the others
  const float levels[] = {0.0f, 0.5f, 1.0f, 1.0001f, 1.7f, 4.0f, 1e30f};
  int compared = 0;
  for (const BlendMode blend : {BlendMode::Off, BlendMode::SourceAlpha})
    for (const bool specular : {false, true})
      for (const float diffuse : levels)
        for (const float shine : levels)
          for (const float u : {0.0f, 0.3f, 0.6f}) {
            std::vector<std::uint32_t> first;
            for (const SpanPath path : {SpanPath::Sse2, SpanPath::Avx2}) {
              const auto shader = gfx::reference::PickPathSpanShader({StageMode::TextureTimesDiffuse, blend, true, specular, false}, path);
              if (shader == nullptr) continue;
              gfx::reference::PixelState state;
              state.Texture = &texture;
              state.Specular = specular;
              state.DepthTest = false;
              std::vector<std::uint32_t> colour(9, 0xFF80C040u);
              std::vector<float> depth(9, 1.0f);
              gfx::reference::Span span{};
              span.colour = colour.data(), span.depth = depth.data(), span.count = 9;
              for (float& q : span.q) q = diffuse;
              span.q[gfx::reference::kSr] = span.q[gfx::reference::kSg] = span.q[gfx::reference::kSb] = shine;
              span.q[gfx::reference::kU] = u, span.q[gfx::reference::kV] = 0.0f;
              const gfx::reference::SpanRows rows{&span, 1, {}};
              shader(rows, state);
              if (first.empty()) {
                first = colour;
              } else {
                ASSERT_EQ(colour, first) << "diffuse " << diffuse << " specular " << shine << " u " << u << " path "
                                         << static_cast<int>(path);
                ++compared;
              }
            }
          }
  if (compared == 0) GTEST_SKIP() << "no vector shaders on this processor";
}

// The switch that lowers the widest path, so that each path can be tried on one machine.
TEST(GfxSpanShader, PathLimitFollowsTheSetting) {
  const struct {
    const char* setting;
    SpanPath limit;
  } cases[] = {{nullptr, SpanPath::Avx2}, {"", SpanPath::Avx2},        {"avx2", SpanPath::Avx2},
               {"sse2", SpanPath::Sse2},  {"portable", SpanPath::Portable}, {"SSE2x", SpanPath::Avx2}};
  for (const auto& c : cases) EXPECT_EQ(gfx::reference::SpanPathLimit(c.setting), c.limit) << (c.setting ? c.setting : "(none)");
  // The portable path covers every key, the vector ones only the form they were written for.
  const ShaderKey general{StageMode::General, BlendMode::General, true, false, true};
  EXPECT_NE(gfx::reference::PickPathSpanShader(general, SpanPath::Portable), nullptr);
  EXPECT_EQ(gfx::reference::PickPathSpanShader(general, SpanPath::Sse2), nullptr);
  EXPECT_EQ(gfx::reference::PickPathSpanShader(general, SpanPath::Avx2), nullptr);
}

}  // namespace
