#include "import/import_motions.h"

#include <string>

namespace gltf {

namespace {

// Motions 2 + 3 (p - 1) + j, j = 0..2, belong to control point p.
constexpr int kFirstPointMotion = 2;
constexpr int kMotionsPerPoint = 3;

}  // namespace

std::vector<demo::MotionEntry> ImportedMotions(int key_shapes) {
  // Key shape number i, counted round the key shapes 1..key_shapes; 0 when the model has none.
  auto shape = [key_shapes](int i) { return key_shapes > 0 ? 1 + i % key_shapes : 0; };
  std::vector<demo::MotionEntry> motions = {
      {"idle", {0, shape(0), 0}, 0.3f},
      {"sway", {0, shape(1), shape(0), 0}, 0.5f},
  };
  for (int p = 1; p <= 3; ++p) {
    const int a = shape(p - 1), b = shape(p + 2), c = shape(p + 5), d = shape(p);
    std::string point = " ";  // appended, not "+": GCC 12 warns falsely on const char* + std::string&&
    point += std::to_string(p);
    motions.push_back({"pulse" + point, {0, a, 0, a, 0}, 1.2f});
    motions.push_back({"chain" + point, {0, a, b, c, a, 0}, 1.0f});
    motions.push_back({"shiver" + point, {0, a, d, a, d, a, 0}, 2.0f});
  }
  return motions;
}

demo::SelectTable ImportedSelectTable() {
  demo::SelectTable table{};
  const int idles[6] = {0, 1, 0, kFirstPointMotion, 1, 0};
  for (int k = 0; k < 6; ++k) {
    table[static_cast<size_t>(k)][0] = idles[k];
    for (int p = 1; p <= 3; ++p)
      table[static_cast<size_t>(k)][static_cast<size_t>(p)] = kFirstPointMotion + kMotionsPerPoint * (p - 1) + k % kMotionsPerPoint;
  }
  return table;
}

}  // namespace gltf
