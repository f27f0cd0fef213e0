#include "import/import_motions.h"

#include <algorithm>
#include <string>
#include <utility>

namespace gltf {

namespace {

// Motions 2 + 3 (p - 1) + j, j = 0..2, belong to control point p.
constexpr int kFirstPointMotion = 2;
constexpr int kMotionsPerPoint = 3;
// motion.txt holds 15 key slots a motion: 14 steps.
constexpr std::size_t kMostKeys = 15;

// An idle from the base shape through every other key shape from first on, back to the base shape.
std::vector<int> IdleKeys(int first, int key_shapes) {
  std::vector<int> keys = {0};
  for (int k = first; k <= key_shapes && keys.size() + 1 < kMostKeys; k += 2) keys.push_back(k);
  if (keys.size() == 1) keys.push_back(key_shapes > 0 ? 1 : 0);
  keys.push_back(0);
  return keys;
}

}  // namespace

std::vector<authoring::MotionEntry> ImportedMotions(int key_shapes) {
  // Key shape number i, counted round the key shapes 1..key_shapes; 0 when the model has none.
  auto shape = [key_shapes](int i) { return key_shapes > 0 ? 1 + i % key_shapes : 0; };
  // The two idles share the key shapes between them, so that a model at rest shows every one.
  std::vector<authoring::MotionEntry> motions = {
      {"idle", IdleKeys(1, key_shapes), 0.3f},
      {"sway", IdleKeys(2, key_shapes), 0.5f},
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

authoring::SelectTable ImportedSelectTable() {
  authoring::SelectTable table{};
  const int idles[6] = {0, 1, 0, kFirstPointMotion, 1, 0};
  for (int k = 0; k < 6; ++k) {
    table[static_cast<size_t>(k)][0] = idles[k];
    for (int p = 1; p <= 3; ++p)
      table[static_cast<size_t>(k)][static_cast<size_t>(p)] = kFirstPointMotion + kMotionsPerPoint * (p - 1) + k % kMotionsPerPoint;
  }
  return table;
}

std::vector<int> PointKeyShapes(const std::vector<authoring::MotionEntry>& motions, const authoring::SelectTable& table, int point) {
  std::vector<int> shared;
  bool first = true;
  for (const auto& alternative : table) {
    const int m = alternative[static_cast<std::size_t>(point)];
    if (m < 0 || static_cast<std::size_t>(m) >= motions.size()) continue;
    std::vector<int> keys;
    for (int k : motions[static_cast<std::size_t>(m)].Keys)
      if (k > 0 && (first || std::find(shared.begin(), shared.end(), k) != shared.end())) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    shared = std::move(keys);
    first = false;
  }
  return shared;
}

}  // namespace gltf
