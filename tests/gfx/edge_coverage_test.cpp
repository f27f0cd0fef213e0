#include <gtest/gtest.h>

#include <cmath>

#include "gfx/draw_fixture.h"

// Triangles that share edges cover every pixel once: none twice, none left out, whatever the slope of
// the edge and the width of the triangle's rows, narrow ones near the fan's centre and wide ones far out.
namespace {

TEST(GfxEdgeCoverage, AFanOfTrianglesAddsUpToOneLayerEverywhere) {
  for (const int count : {7, 64}) {
    SCOPED_TRACE(count);
    auto d = test::MakeDevice(640, 480);
    d->Clear(gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    d->SetRenderState(gfx::RenderState::ZEnable, 0);
    d->SetRenderState(gfx::RenderState::CullMode, gfx::kCullNone);
    d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    d->SetRenderState(gfx::RenderState::SrcBlend, gfx::kBlendOne);
    d->SetRenderState(gfx::RenderState::DestBlend, gfx::kBlendOne);
    d->SetTexture(0, d->CreateTexture(test::Solid(4, 4, 0xFF010101u)));  // each layer adds 1
    // Around an off-grid centre, corners far outside the screen, so the fan covers all of it.
    const float cx = 321.37f, cy = 237.71f, radius = 900.0f;
    std::vector<test::ScreenVertex> fan{{cx, cy, 0.5f, 1, 0, 0}};
    for (int i = 0; i <= count; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i % count) / static_cast<float>(count) + 0.1f;
      fan.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0.5f, 1, 0, 0});
    }
    d->SetStreamSource(0, test::Upload(*d, fan, gfx::kFvfScreen), sizeof(test::ScreenVertex));
    d->SetVertexShader(gfx::kFvfScreen);
    ASSERT_TRUE(d->DrawPrimitive(gfx::PrimitiveType::TriangleFan, 0, static_cast<unsigned>(count)));
    int wrong = 0;
    for (const std::uint32_t pixel : d->BackBuffer().Pixels) wrong += (pixel & 0xFFFFFFu) != 0x010101u;
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
