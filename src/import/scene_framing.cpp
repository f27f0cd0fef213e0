#include "import/scene_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace gltf {

namespace {

using gfx::Vec3;

constexpr float kStartPitch = 0.2f;
constexpr float kQuarterTurn = 1.57079633f;
// How many times deeper than wide a model is before the camera starts at its side.
constexpr float kSideViewDepth = 2.0f;
// Points whose reach along a direction differs by less than this share of the model's size tie.
constexpr float kTieShare = 1e-4f;
// About how many points on the faces are tried as control points.
constexpr double kSurfaceSamples = 100000;

using Screen = std::optional<std::array<float, 2>>;

float ScreenDistance(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// How much each surface point is wanted for the wish: higher first, then the second figure.
std::vector<std::pair<float, float>> Preferences(const std::vector<Vec3>& surface, const PointWish& wish, float size) {
  std::vector<std::pair<float, float>> out(surface.size());
  if (wish.Near) {
    for (std::size_t i = 0; i < surface.size(); ++i) out[i] = {-gfx::Length(surface[i] - *wish.Near), 0.0f};
    return out;
  }
  float most = -std::numeric_limits<float>::infinity();
  for (const Vec3& p : surface) most = std::max(most, gfx::Dot(p, wish.Direction));
  const float tie = most - kTieShare * size;
  Vec3 sum{0, 0, 0};
  float tied = 0;
  for (const Vec3& p : surface)
    if (gfx::Dot(p, wish.Direction) >= tie) sum = sum + p, tied += 1;
  const Vec3 middle = sum * (1.0f / std::max(tied, 1.0f));
  for (std::size_t i = 0; i < surface.size(); ++i) {
    const float reach = gfx::Dot(surface[i], wish.Direction);
    out[i] = {reach >= tie ? most : reach, -gfx::Length(surface[i] - middle)};
  }
  return out;
}

}  // namespace

Bounds BoundsOf(const std::vector<std::vector<Vec3>>& shapes) {
  Bounds b;
  bool first = true;
  for (const std::vector<Vec3>& shape : shapes)
    for (const Vec3& p : shape) {
      if (first) b.Min = b.Max = p, first = false;
      b.Min = {std::min(b.Min.x, p.x), std::min(b.Min.y, p.y), std::min(b.Min.z, p.z)};
      b.Max = {std::max(b.Max.x, p.x), std::max(b.Max.y, p.y), std::max(b.Max.z, p.z)};
    }
  return b;
}

double FitScale(const Bounds& bounds) {
  // In double: the extent of a model with coordinates near the float limit overflows a float.
  const double half[3] = {(static_cast<double>(bounds.Max.x) - bounds.Min.x) * 0.5,
                          (static_cast<double>(bounds.Max.y) - bounds.Min.y) * 0.5,
                          (static_cast<double>(bounds.Max.z) - bounds.Min.z) * 0.5};
  const double largest = std::max({half[0], half[1], half[2]});
  if (!(largest > 0) || !std::isfinite(largest)) return 1.0;
  Bounds unit;
  unit.Max = {static_cast<float>(half[0] / largest), static_cast<float>(half[1] / largest), static_cast<float>(half[2] / largest)};
  unit.Min = unit.Max * -1.0f;
  return kStartDistance / (static_cast<double>(FrameBounds(unit).Dist) * largest);
}

authoring::CameraStart FrameBounds(const Bounds& bounds) {
  const Vec3 half = bounds.Half();
  // A model much deeper than wide would show end on: the camera looks at its side instead.
  const bool side = half.z > kSideViewDepth * half.x;
  const float across = side ? half.z : half.x, depth = side ? half.x : half.z;
  return {bounds.Centre(), kStartPitch, side ? kQuarterTurn : 0.0f, authoring::FitDistance(half.y, std::max(across, depth)) + depth};
}

std::vector<Vec3> SurfacePoints(const xfile::XMesh& mesh) {
  std::vector<Vec3> out;
  for (const xfile::XVertex& v : mesh.Vertices) out.push_back({v.Position[0], v.Position[1], v.Position[2]});
  const std::size_t count = out.size(), faces = mesh.Indices.size() / 3;
  // Each face is sampled on a grid of n steps a side: finely when the faces are few and large (a box
  // has eight vertices, not enough to keep four points apart), coarsely when they are many.
  const std::size_t n = faces == 0 ? 1 : std::clamp<std::size_t>(static_cast<std::size_t>(std::sqrt(2.0 * kSurfaceSamples / static_cast<double>(faces))), 1, 8);
  for (std::size_t t = 0; t < faces; ++t) {
    const std::uint32_t a = mesh.Indices[3 * t], b = mesh.Indices[3 * t + 1], c = mesh.Indices[3 * t + 2];
    if (a >= count || b >= count || c >= count) continue;
    out.push_back((out[a] + out[b] + out[c]) * (1.0f / 3.0f));
    for (std::size_t i = 0; i <= n; ++i)
      for (std::size_t j = 0; i + j <= n; ++j) {
        const std::size_t k = n - i - j;
        if (i == n || j == n || k == n) continue;  // a vertex, there already
        const float step = 1.0f / static_cast<float>(n);
        out.push_back(out[a] * (static_cast<float>(i) * step) + out[b] * (static_cast<float>(j) * step) + out[c] * (static_cast<float>(k) * step));
      }
  }
  return out;
}

std::optional<Vec3> MovedCentre(const std::vector<Vec3>& base, const std::vector<const std::vector<Vec3>*>& shapes) {
  Vec3 sum{0, 0, 0};
  double weight = 0;
  for (std::size_t v = 0; v < base.size(); ++v) {
    float moved = 0;
    for (const std::vector<Vec3>* shape : shapes)
      if (v < shape->size()) moved += gfx::Length((*shape)[v] - base[v]);
    sum = sum + base[v] * moved;
    weight += moved;
  }
  if (!(weight > 0) || !std::isfinite(weight)) return std::nullopt;
  return sum * static_cast<float>(1.0 / weight);
}

std::array<PointWish, 4> ExtremeWishes(const authoring::CameraStart& camera) {
  // The camera at yaw 0 looks along +z with +x to its right; the yaw turns both about y.
  const Vec3 ahead{std::sin(camera.Yaw), 0, std::cos(camera.Yaw)}, right{std::cos(camera.Yaw), 0, -std::sin(camera.Yaw)};
  return {PointWish{{0, 1, 0}, {}}, PointWish{ahead * -1.0f, {}}, PointWish{right * -1.0f, {}}, PointWish{right, {}}};
}

std::array<Vec3, 4> ChooseControlPoints(const std::vector<Vec3>& surface, const std::array<PointWish, 4>& wishes,
                                        const authoring::CameraStart& camera) {
  std::array<Vec3, 4> chosen{};
  if (surface.empty()) return chosen;
  const Bounds bounds = BoundsOf({surface});
  const float size = gfx::Length(bounds.Max - bounds.Min);
  std::vector<Screen> screen;
  screen.reserve(surface.size());
  for (const Vec3& p : surface) screen.push_back(authoring::ScreenPosition(camera, p));
  std::vector<std::array<float, 2>> taken;

  for (std::size_t i = 0; i < wishes.size(); ++i) {
    const auto wanted = Preferences(surface, wishes[i], size);
    // The most wanted point far enough from the others; failing that, the one farthest from them.
    std::size_t best = surface.size(), farthest = 0;
    float farthest_gap = -1.0f;
    for (std::size_t c = 0; c < surface.size(); ++c) {
      float gap = std::numeric_limits<float>::infinity();
      if (screen[c])
        for (const auto& t : taken) gap = std::min(gap, ScreenDistance(*screen[c], t));
      else
        gap = -1.0f;  // off the picture: only when nothing else is left
      if (gap >= kMinPointSpacing && (best == surface.size() || wanted[c] > wanted[best])) best = c;
      if (gap > farthest_gap || (gap == farthest_gap && wanted[c] > wanted[farthest])) farthest = c, farthest_gap = gap;
    }
    if (best == surface.size()) best = farthest;
    chosen[i] = surface[best];
    if (screen[best]) taken.push_back(*screen[best]);
  }
  return chosen;
}

}  // namespace gltf
