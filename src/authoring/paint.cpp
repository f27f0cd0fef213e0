/*
 * Converts between float colours and packed ARGB pixels, and draws soft-edged shapes by blending
 * colour over existing pixels. Each shape builds a signed-distance function and a bounding box and
 * hands them to PaintShape. PaintShape turns the distance at each pixel centre into coverage and
 * calls BlendPixel; the margins added to each box leave room for the soft edge. PaintTwinkle
 * computes its own coverage and also ends in BlendPixel.
 */
#include "authoring/paint.h"

#include <algorithm>
#include <cmath>

namespace authoring {

namespace {

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// Approximate distance to an ellipse: exact for circles, good enough near the edge otherwise.
float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  // Scales the point so the ellipse becomes a unit circle, then scales the radial excess back by
  // the smaller radius. Circle of radius 4, point 5 pixels from its centre: sqrt(1.5625) - 1 =
  // 0.25, times 4 gives 1.
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

}  // namespace

// Only the three low bytes are read, as red, green and blue; higher bits are ignored.
Rgba Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float alpha) {
  c.a = alpha;
  return c;
}

Rgba Shade(Rgba c, float k) {
  // With k = 1 the colour comes back unchanged. From k = 2 upwards the mix is capped and the
  // result is white.
  if (k <= 1.0f) return {c.r * k, c.g * k, c.b * k, c.a};
  return Mix(c, {1, 1, 1, c.a}, std::min(k - 1.0f, 1.0f));
}

// NaN fails v > 0 and so maps to 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  // Cubic 3t^2 - 2t^3 of x's position between the edges: x halfway between them gives 0.5.
  return t * t * (3.0f - 2.0f * t);
}

std::uint32_t Pack(Rgba c) {
  // Each channel is clamped, then rounded to a byte: 0.5 * 255 = 127.5 rounds to 128.
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  // Alpha goes in the top byte, then red, green and blue, the layout Unpack reads back.
  return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

Rgba Unpack(std::uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

void BlendPixel(gfx::Image& image, int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) return;
  // Coverage scales the colour's own alpha, and nothing is drawn where the product is not
  // positive.
  const float sa = Clamp01(c.a * coverage);
  if (sa <= 0.0f) return;
  std::uint32_t& pixel = image.At(x, y);
  const Rgba d = Unpack(pixel);
  // Straight-alpha over: result alpha sa + da(1 - sa); the colours are weighted by sa and da(1 -
  // sa), then divided by that alpha so they stay unpremultiplied. sa = 0.5 over an opaque pixel
  // gives alpha 1 and an even mix.
  const float out_a = sa + d.a * (1.0f - sa);
  if (out_a <= 0.0f) return;
  const float kd = d.a * (1.0f - sa);
  pixel = Pack({(c.r * sa + d.r * kd) / out_a, (c.g * sa + d.g * kd) / out_a, (c.b * sa + d.b * kd) / out_a, out_a});
}

void FillFunction(gfx::Image& image, const std::function<Rgba(float u, float v)>& f) {
  // Samples pixel centres: in a 4-wide image x = 0 gives u = 0.125 and x = 3 gives u = 0.875,
  // never 0 or 1.
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      image.At(x, y) = Pack(f((static_cast<float>(x) + 0.5f) / static_cast<float>(image.Width),
                              (static_cast<float>(y) + 0.5f) / static_cast<float>(image.Height)));
}

void PaintShape(gfx::Image& image, int x0, int y0, int x1, int y1, const std::function<float(float x, float y)>& distance,
                Rgba c) {
  // Clips the box to the image so the loops visit only real pixels.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, image.Width), y1 = std::min(y1, image.Height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Coverage 0.5 - d is full half a pixel inside (d = -0.5), half on the edge, and zero half a
      // pixel outside, which gives the one-pixel fade.
      BlendPixel(image, x, y, c, Clamp01(0.5f - d));
    }
}

void FillEllipse(gfx::Image& image, float cx, float cy, float rx, float ry, Rgba c) {
  // The box reaches 2 pixels past the radii to leave room for the soft edge.
  PaintShape(image, FloorToInt(cx - rx - 2), FloorToInt(cy - ry - 2), CeilToInt(cx + rx + 2), CeilToInt(cy + ry + 2),
             [=](float x, float y) { return EllipseDistance(x, y, cx, cy, rx, ry); }, c);
}

void StrokeEllipse(gfx::Image& image, float cx, float cy, float rx, float ry, float width, Rgba c) {
  const float half = width * 0.5f;
  // Distance to the outline minus half the width gives a ring `width` pixels across, centred on
  // the ellipse.
  PaintShape(image, FloorToInt(cx - rx - half - 2), FloorToInt(cy - ry - half - 2), CeilToInt(cx + rx + half + 2),
             CeilToInt(cy + ry + half + 2),
             [=](float x, float y) { return std::fabs(EllipseDistance(x, y, cx, cy, rx, ry)) - half; }, c);
}

void FillRoundRect(gfx::Image& image, float x0, float y0, float x1, float y1, float radius, Rgba c) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // The half extents shrink by the radius, so distances outside the corners are measured from an
  // inner box and then reduced by the radius.
  const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  PaintShape(image, FloorToInt(x0 - 1), FloorToInt(y0 - 1), CeilToInt(x1 + 1), CeilToInt(y1 + 1),
             [=](float x, float y) {
               const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
               const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
               // Outside the inner box this is the Euclidean distance to it; inside it is the
               // larger negative axis excess. Box 0..10 with radius 2 gives hx = 3, and a pixel at
               // x = 10.5 on the centre row gets qx = 2.5 and distance 0.5.
               return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
             },
             c);
}

void FillCapsule(gfx::Image& image, float ax, float ay, float bx, float by, float radius, Rgba c) {
  const float dx = bx - ax, dy = by - ay;
  // Flooring the squared length keeps a zero-length segment from dividing by zero; such a segment
  // paints a circle.
  const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
  PaintShape(image, FloorToInt(std::min(ax, bx) - radius - 2), FloorToInt(std::min(ay, by) - radius - 2),
             CeilToInt(std::max(ax, bx) + radius + 2), CeilToInt(std::max(ay, by) + radius + 2),
             [=](float x, float y) {
               // t projects the pixel onto the segment, clamped to its ends, so the distance is
               // measured to the segment's nearest point.
               const float t = Clamp01(((x - ax) * dx + (y - ay) * dy) / length2);
               const float px = x - ax - dx * t, py = y - ay - dy * t;
               return std::sqrt(px * px + py * py) - radius;
             },
             c);
}

void PaintTwinkle(gfx::Image& image, float cx, float cy, float size, Rgba c) {
  const int x0 = FloorToInt(cx - size - 1), y0 = FloorToInt(cy - size - 1);
  const int x1 = CeilToInt(cx + size + 1), y1 = CeilToInt(cy + size + 1);
  for (int y = std::max(y0, 0); y < std::min(y1, image.Height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.Width); ++x) {
      // Offsets are in units of size, so a ray ends at a distance of size from the centre.
      const float dx = std::fabs(static_cast<float>(x) + 0.5f - cx) / size;
      const float dy = std::fabs(static_cast<float>(y) + 0.5f - cy) / size;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Rays: thin near the axes, fading to the tips; a soft round core in the middle.
      const float ray = std::max(Clamp01(1.0f - dx) * Clamp01(1.0f - dy * 9.0f), Clamp01(1.0f - dy) * Clamp01(1.0f - dx * 9.0f));
      // Core falls off as exp(-30r^2): about 0.74 at r = 0.1 and under 0.001 at r = 0.5.
      const float core = std::exp(-r * r * 30.0f);
      // Squaring the ray sharpens its falloff, and the sum is clamped where ray and core overlap
      // at the centre.
      BlendPixel(image, x, y, c, Clamp01(ray * ray + core));
    }
}

}  // namespace authoring
