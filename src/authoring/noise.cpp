/*
 * Hashes integer lattice coordinates and a seed into values in 0..1, blends them smoothly into
 * value noise, and sums octaves of that into fractal noise. FractalNoise calls ValueNoise once per
 * octave. ValueNoise calls Hash01 at the four lattice corners around the point, after Wrap folds
 * each corner index into its period so that a periodic texture tiles.
 */
#include "authoring/noise.h"

#include <cmath>

namespace authoring {

namespace {

std::uint32_t Mix32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Folds an index into 0..period-1, negative indices included: i = -1 with period 8 gives m = -1,
// then 7. A period of 0 or less keeps only the low 31 bits of the index.
int Wrap(long long i, int period) {
  if (period <= 0) return static_cast<int>(i & 0x7FFFFFFF);
  const long long m = i % period;
  return static_cast<int>(m < 0 ? m + period : m);
}

// Quintic fade 6t^5 - 15t^4 + 10t^3: 0 at t = 0 and 1 at t = 1, with a flat slope at both ends so
// neighbouring cells join without creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  const std::uint32_t h = Mix32(a * 0x9E3779B1u ^ Mix32(b * 0x85EBCA77u ^ Mix32(seed + 0x27D4EB2Fu)));
  // The top 24 bits divided by 2^24 give a value in [0, 1) that never reaches 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, int period_x, int period_y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const long long ix = static_cast<long long>(fx), iy = static_cast<long long>(fy);
  const float tx = Fade(x - fx), ty = Fade(y - fy);
  auto at = [&](long long cx, long long cy) {
    return Hash01(static_cast<std::uint32_t>(Wrap(cx, period_x)), static_cast<std::uint32_t>(Wrap(cy, period_y)), seed);
  };
  const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, int octaves, int period_x, int period_y, std::uint32_t seed) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f, scale = 1.0f;
  for (int o = 0; o < octaves; ++o) {
    // Each octave shifts its periods left so the repeat still falls on the same spot at twice the
    // frequency. Offsetting the seed per octave keeps the octaves from sharing lattice values.
    sum += weight * ValueNoise(x * scale, y * scale, period_x << o, period_y << o, seed + static_cast<std::uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5f;
    scale *= 2.0f;
  }
  // Dividing by the summed weights keeps the result in 0..1; three octaves weigh 1 + 0.5 + 0.25 =
  // 1.75.
  return sum / total;
}

}  // namespace authoring
