/*
 * Judges a model's vertex positions against the starting camera and returns a message only when
 * the model is too tall for the view or can reach past the far plane.
 */
#include "tools/view_fit.h"

#include <algorithm>
#include <cmath>

#include "environment/view_volume.h"
#include "platform/ui/format.h"

std::optional<std::string> ModelTooLarge(const std::vector<gfx::Vec3>& positions, gfx::Vec3 look_at, float dist) {
  // No vertices, or a distance that is zero, negative or NaN, gives no finding; the negated
  // comparison also turns NaN away.
  if (positions.empty() || !(dist > 0.0f)) return std::nullopt;
  gfx::Vec3 low = positions.front(), high = positions.front();
  float farthest = 0.0f;  // from the point the camera turns around
  for (const gfx::Vec3& p : positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    farthest = std::max(farthest, gfx::Length(p - look_at));
  }
  // The largest of the three box extents, so a flat model is judged by its longest side.
  const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
  const float shown = 2.0f * dist * std::tan(kFieldOfView / 2.0f);  // the view's height at the point
  const bool too_tall = size > kTooManyViews * shown;
  // The eye circles look_at at radius dist, so a vertex farthest from look_at can come as far as
  // farthest + dist from the eye.
  const bool past_far = farthest + dist > kFarPlane;
  if (!too_tall && !past_far) return std::nullopt;
  std::string text = ui::Format("is %.3g units across; the starting view shows %.3g at the point it looks at (Dist %.3g)",
                                static_cast<double>(size), static_cast<double>(shown), static_cast<double>(dist));
  if (past_far)
    text += ui::Format(" and nothing past %.3g from the eye, which parts of it pass as the camera turns",
                       static_cast<double>(kFarPlane));
  return text + ui::Format(": scaled to about %.3g units across it fits", static_cast<double>(shown));
}
