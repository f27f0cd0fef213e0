/*
 * Makes the default sky: an inward-facing sphere with one material whose texture path ends in
 * kPlainSkyTexture. A generated gradient image is returned alongside it under that same name.
 */
#include "import/plain_backdrop.h"

#include "authoring/shapes.h"

namespace gltf {

namespace {

// Pale blue above, warm grey below, as a 4 x 128 strip from top to bottom.
gfx::Image SkyGradient() {
  gfx::Image image(4, 128);
  const float top[3] = {0.62f, 0.78f, 0.95f}, horizon[3] = {0.93f, 0.93f, 0.90f}, bottom[3] = {0.55f, 0.52f, 0.50f};
  for (int y = 0; y < image.Height; ++y) {
    // The top half blends top to horizon and the bottom half horizon to bottom. Row 64 (t about
    // 0.504) starts the second blend at f about 0.008.
    const float t = static_cast<float>(y) / static_cast<float>(image.Height - 1);
    const float* from = t < 0.5f ? top : horizon;
    const float* to = t < 0.5f ? horizon : bottom;
    const float f = t < 0.5f ? t * 2.0f : t * 2.0f - 1.0f;
    std::uint32_t pixel = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      const float v = from[c] + (to[c] - from[c]) * f;
      // Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7, under opaque alpha. Adding
      // 0.5 rounds, so the top's red 0.62 becomes 158.
      pixel |= static_cast<std::uint32_t>(v * 255.0f + 0.5f) << (16 - 8 * c);
    }
    for (int x = 0; x < image.Width; ++x) image.At(x, y) = pixel;
  }
  return image;
}

}  // namespace

authoring::Backdrop PlainBackdrop(const std::string& folder, gfx::Vec3 centre, float radius) {
  authoring::MeshBuilder builder;
  const std::uint32_t sky = builder.AddMaterial(authoring::BackdropMaterial(folder + "\\" + kPlainSkyTexture, 0.1f));
  authoring::BodyLayout sphere;
  sphere.Rows = 24;
  sphere.Cols = 48;
  sphere.Inward = true;
  sphere.Shape = [centre, radius](gfx::Vec3 d) { return centre + d * radius; };
  sphere.Material = [sky](int, int) { return sky; };
  // t is squeezed into 0.002 to 0.998, so sampling stays just inside the strip's first and last
  // rows.
  sphere.Uv = [](std::uint32_t, float s, float t) { return std::pair{s, 0.002f + 0.996f * t}; };
  authoring::AddBody(builder, sphere);
  return {builder.Build(), {{kPlainSkyTexture, SkyGradient()}}};
}

}  // namespace gltf
