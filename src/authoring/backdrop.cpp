#include "authoring/backdrop.h"

#include <algorithm>

namespace authoring {

namespace {
// The light's ambient part as the viewer sets it, times the ambient every material gets: what a
// material receives even facing away from the light.
constexpr float kAmbientR = 0.8f * 0.3f, kAmbientGB = 0.6f * 0.3f;
}  // namespace

xfile::XMaterial BackdropMaterial(const std::string& texture, float lit, Rgba tint) {
  xfile::XMaterial m;
  m.Diffuse[0] = tint.r * lit, m.Diffuse[1] = tint.g * lit, m.Diffuse[2] = tint.b * lit;
  m.Diffuse[3] = 1.0f;
  // Emissive makes up the rest of full brightness; the scene's light adds about half of `lit`.
  const float rest = 1.0f - 0.5f * lit;
  m.Emissive[0] = std::max(0.0f, tint.r * rest - kAmbientR);
  m.Emissive[1] = std::max(0.0f, tint.g * rest - kAmbientGB);
  m.Emissive[2] = std::max(0.0f, tint.b * rest - kAmbientGB);
  m.Power = 1.0f;
  m.TextureFileName = texture;
  return m;
}

}  // namespace authoring
