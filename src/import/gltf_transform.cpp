/*
 * Builds each glTF node's local matrix as column-major doubles, composes matrices, and turns a
 * world matrix into a Placer that maps mesh positions and normals into the viewer's space.
 * Positions go through the full matrix. Normals go through a sign-corrected cofactor matrix and
 * are renormalised. Both have z negated on the way out.
 */
#include "import/gltf_transform.h"

#include <algorithm>
#include <cmath>

#include <tiny_gltf.h>

namespace gltf {

// Ordinary product a times b: entry (row, c) is that row of a dotted with column c of b, each
// stored at column * 4 + row.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(c * 4 + k)];
      r[static_cast<size_t>(c * 4 + row)] = s;
    }
  return r;
}

Mat4 LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Mat4 m{};
    std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
    return m;
  }
  // Each missing part stays identity, so a node with only a translation of (1, 2, 3) yields
  // identity with 1, 2, 3 in entries 12 to 14.
  Mat4 t = kIdentity, r = kIdentity, s = kIdentity;
  if (node.translation.size() == 3) t[12] = node.translation[0], t[13] = node.translation[1], t[14] = node.translation[2];
  if (node.scale.size() == 3) s[0] = node.scale[0], s[5] = node.scale[1], s[10] = node.scale[2];
  if (node.rotation.size() == 4) {
    double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
    const double len = std::sqrt(x * x + y * y + z * z + w * w);
    // An all-zero quaternion stays zero and so gives the identity rotation below.
    if (len > 0) x /= len, y /= len, z /= len, w /= len;
    r = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
         0, 0, 0, 1};
  }
  // Scale first, then rotation, then translation, for column vectors.
  return Multiply(t, Multiply(r, s));
}

Placer::Placer(const Mat4& m) : m_(m) {
  const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  det_ = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // Cofactors: the inverse transpose up to the determinant's factor; only its sign matters here.
  const double sign = det_ < 0 ? -1.0 : 1.0;
  // A mirroring matrix has a negative determinant, so the plain cofactors would turn normals the
  // wrong way. Multiplying by its sign gives the direction of the true inverse transpose, and
  // Normal's normalising removes the size.
  n_ = {sign * (e * i - f * h), sign * (f * g - d * i), sign * (d * h - e * g),
        sign * (c * h - b * i), sign * (a * i - c * g), sign * (b * g - a * h),
        sign * (b * f - c * e), sign * (c * d - a * f), sign * (a * e - b * d)};
}

gfx::Vec3 Placer::Position(const float* p) const {
  const double x = p[0], y = p[1], z = p[2];
  // With translation (1, 2, 3), the point (0, 0, 0) lands at (1, 2, -3).
  return {static_cast<float>(m_[0] * x + m_[4] * y + m_[8] * z + m_[12]),
          static_cast<float>(m_[1] * x + m_[5] * y + m_[9] * z + m_[13]),
          -static_cast<float>(m_[2] * x + m_[6] * y + m_[10] * z + m_[14])};
}

gfx::Vec3 Placer::Normal(const float* p) const {
  const double x = p[0], y = p[1], z = p[2];
  const double nx = n_[0] * x + n_[1] * y + n_[2] * z, ny = n_[3] * x + n_[4] * y + n_[5] * z,
               nz = n_[6] * x + n_[7] * y + n_[8] * z;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  // A zero, NaN or infinite length returns straight up instead of dividing.
  if (!(len > 0) || !std::isfinite(len)) return {0, 1, 0};
  return {static_cast<float>(nx / len), static_cast<float>(ny / len), -static_cast<float>(nz / len)};
}

}  // namespace gltf
