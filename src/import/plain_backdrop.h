#pragma once
// The background of an imported scene given none: a soft sky all round the model.
#include <string>

#include "authoring/backdrop.h"
#include "platform/gfx/math.h"

namespace gltf {

// A sphere seen from inside around centre, textured with a vertical gradient named
// folder + "\" + kPlainSkyTexture.
inline constexpr const char* kPlainSkyTexture = "bg_sky.dds";
authoring::Backdrop PlainBackdrop(const std::string& folder, gfx::Vec3 centre, float radius);

}  // namespace gltf
