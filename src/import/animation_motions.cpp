#include "import/animation_motions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mesh/morph.h"

namespace gltf {

namespace {

using gfx::Vec3;

constexpr std::size_t kMostKeys = 15;  // motion.txt's key slots: 14 steps
constexpr float kSameWeight = 1e-4f;
constexpr float kSlowest = 0.01f, kFastest = 100.0f;

// The weights at time t: linear between key times (cubic splines are taken at their values).
std::vector<float> WeightsAt(const WeightAnimation& a, float t) {
  const auto after = std::upper_bound(a.Times.begin(), a.Times.end(), t);
  if (after == a.Times.begin()) return a.Weights.front();
  if (after == a.Times.end()) return a.Weights.back();
  const auto i = static_cast<std::size_t>(after - a.Times.begin());
  const float t0 = a.Times[i - 1], t1 = a.Times[i];
  const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
  std::vector<float> w(a.Weights[i].size());
  for (std::size_t k = 0; k < w.size(); ++k) w[k] = a.Weights[i - 1][k] * (1 - u) + a.Weights[i][k] * u;
  return w;
}

// The poses a motion steps through: the key times themselves when a motion holds them all,
// otherwise evenly spread over the animation's duration.
std::vector<std::vector<float>> Poses(const WeightAnimation& a) {
  if (a.Times.size() <= kMostKeys) return a.Weights;
  std::vector<std::vector<float>> poses;
  const float start = a.Times.front(), length = a.Times.back() - a.Times.front();
  for (std::size_t i = 0; i < kMostKeys; ++i)
    poses.push_back(WeightsAt(a, start + length * static_cast<float>(i) / static_cast<float>(kMostKeys - 1)));
  return poses;
}

float Distance(const std::vector<float>& a, const std::vector<float>& b) {
  float sum = 0;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(sum);
}

// The key shapes the poses become, with the weights each key shape stands for.
class ShapeTable {
 public:
  explicit ShapeTable(ImportedModel& model) : model_(model), base_(model.Mesh.Vertices.size()) {
    model.DefaultWeights.resize(model.KeyShapes.size(), 0.0f);
    for (std::size_t v = 0; v < base_.size(); ++v)
      base_[v] = {model.Mesh.Vertices[v].Position[0], model.Mesh.Vertices[v].Position[1], model.Mesh.Vertices[v].Position[2]};
    const std::size_t targets = model.KeyShapes.size();
    weights_.push_back(model.DefaultWeights);  // key shape 0, the rest
    for (std::size_t t = 0; t < targets; ++t) {
      std::vector<float> w = model.DefaultWeights;
      w[t] = 1.0f;
      weights_.push_back(std::move(w));
      deltas_.push_back(std::vector<Vec3>(base_.size()));
      const float share = 1.0f - model.DefaultWeights[t];  // key shape t + 1 already holds the rest
      for (std::size_t v = 0; v < base_.size() && v < model.KeyShapes[t].size(); ++v)
        deltas_[t][v] = share != 0 ? (model.KeyShapes[t][v] - base_[v]) * (1.0f / share) : Vec3{0, 0, 0};
    }
  }

  int KeyShapeFor(const std::vector<float>& w, bool* ran_out) {
    int nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < weights_.size(); ++k) {
      const float d = Distance(w, weights_[k]);
      if (d < best) best = d, nearest = static_cast<int>(k);
    }
    if (best <= kSameWeight || !std::all_of(w.begin(), w.end(), [](float x) { return std::isfinite(x); })) return nearest;
    if (model_.KeyShapes.size() >= kMaxMorphTargets) {
      *ran_out = true;
      return nearest;
    }
    std::vector<Vec3> shape = base_;
    for (std::size_t t = 0; t < deltas_.size(); ++t) {
      const float extra = w[t] - model_.DefaultWeights[t];
      if (extra != 0)
        for (std::size_t v = 0; v < shape.size(); ++v) shape[v] = shape[v] + deltas_[t][v] * extra;
    }
    // Weights far past 1 can carry a pose out of the range of a float: the nearest key shape instead.
    if (!std::all_of(shape.begin(), shape.end(), [](Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }))
      return nearest;
    model_.KeyShapes.push_back(std::move(shape));
    weights_.push_back(w);
    return static_cast<int>(weights_.size()) - 1;
  }

 private:
  ImportedModel& model_;
  std::vector<Vec3> base_;
  std::vector<std::vector<float>> weights_;
  std::vector<std::vector<Vec3>> deltas_;  // each target's offsets at full weight
};

// motion.txt's label for the animation: one line of plain characters.
std::string Label(const std::string& name) {
  std::string label = name.substr(0, 32);
  for (char& c : label)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '_';
  return label;
}

// The speed at which the viewer plays the steps in the animation's duration.
float SpeedFor(std::size_t steps, float seconds) {
  if (!(seconds > 0)) return 1.0f;
  const double step_seconds = seconds / static_cast<double>(steps);
  // The viewer advances a step's blend by FrameTime x kMorphTimeScale / (steps + 1) x speed a frame.
  const double speed = kStepThreshold * static_cast<double>(steps + 1) / (kMorphTimeScale * step_seconds);
  return static_cast<float>(std::clamp(speed, double{kSlowest}, double{kFastest}));
}

}  // namespace

void ApplyDefaultWeights(ImportedModel& model) {
  const std::size_t targets = std::min(model.KeyShapes.size(), model.DefaultWeights.size());
  if (std::all_of(model.DefaultWeights.begin(), model.DefaultWeights.end(), [](float w) { return w == 0; })) return;
  const std::size_t count = model.Mesh.Vertices.size();
  std::vector<Vec3> rest(count);
  for (std::size_t v = 0; v < count; ++v) {
    const float* p = model.Mesh.Vertices[v].Position;
    rest[v] = {p[0], p[1], p[2]};
    for (std::size_t t = 0; t < targets; ++t)
      if (v < model.KeyShapes[t].size()) rest[v] = rest[v] + (model.KeyShapes[t][v] - Vec3{p[0], p[1], p[2]}) * model.DefaultWeights[t];
  }
  for (std::size_t t = 0; t < targets; ++t)
    for (std::size_t v = 0; v < count && v < model.KeyShapes[t].size(); ++v) {
      const float* p = model.Mesh.Vertices[v].Position;
      model.KeyShapes[t][v] = rest[v] + (model.KeyShapes[t][v] - Vec3{p[0], p[1], p[2]}) * (1.0f - model.DefaultWeights[t]);
    }
  for (std::size_t v = 0; v < count; ++v) {
    float* p = model.Mesh.Vertices[v].Position;
    p[0] = rest[v].x, p[1] = rest[v].y, p[2] = rest[v].z;
  }
  model.Notes.push_back("the model's default morph weights are its rest shape, key shape 0");
}

AnimationMotions MotionsFromAnimations(ImportedModel& model, std::size_t most) {
  AnimationMotions out;
  if (model.Animations.empty()) return out;
  ShapeTable table(model);
  bool ran_out = false;
  for (const WeightAnimation& animation : model.Animations) {
    if (out.Motions.size() >= most) {
      out.Notes.push_back("the model has " + std::to_string(model.Animations.size()) + " animations of its morph weights; the first " +
                          std::to_string(most) + " became motions");
      break;
    }
    authoring::MotionEntry motion;
    motion.Label = Label(animation.Name);
    for (const std::vector<float>& pose : Poses(animation)) motion.Keys.push_back(table.KeyShapeFor(pose, &ran_out));
    if (motion.Keys.size() == 1) motion.Keys.push_back(motion.Keys.front());
    motion.Speed = SpeedFor(motion.Keys.size() - 1, animation.Times.back() - animation.Times.front());
    out.Motions.push_back(std::move(motion));
  }
  if (ran_out)
    out.Notes.push_back("the animations hold more poses than the viewer's 49 key shapes; the later ones show the nearest key shape");
  return out;
}

}  // namespace gltf
