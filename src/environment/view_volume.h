#pragma once
// What every scene is seen through: a left-handed perspective of 30 degrees vertical field of view,
// the near plane 0.1 and the far plane 100 units from the eye. env.ini places the camera in it.

inline constexpr float kFieldOfView = 0.52359867f;  // radians, vertical
inline constexpr float kNearPlane = 0.1f, kFarPlane = 100.0f;
