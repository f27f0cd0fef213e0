#pragma once
// Whether a model fits what its scene shows: models exported in other units (centimetres for metres)
// come out a hundred times too large, and the viewer then shows a wall of colour or nothing.
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/math.h"

// Nothing when the model fits; otherwise its size and the size that fits the starting view, whose
// camera is `dist` from the point it looks at (`look_at`) and turns around it. Too large means some of
// it lies past the far plane as the camera turns, or it is more than kTooManyViews times as tall as
// what the view shows at the point it looks at.
std::optional<std::string> ModelTooLarge(const std::vector<gfx::Vec3>& positions, gfx::Vec3 look_at, float dist);

inline constexpr float kTooManyViews = 4.0f;
