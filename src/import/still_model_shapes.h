#pragma once
// Key shapes for a model that brings none of its own, so that every imported scene moves and reacts.
#include <vector>

#include "platform/gfx/math.h"

namespace gltf {

// Three key shapes of the base positions: a breath, a lean to the left and a lean to the right, each
// proportioned to the model's height and width.
std::vector<std::vector<gfx::Vec3>> StillModelShapes(const std::vector<gfx::Vec3>& base);

}  // namespace gltf
