#pragma once
// A model's own animations of its morph weights as the viewer's motions: each sampled at its key
// times into at most 14 steps, every pose a key shape (a morph target at full weight where it is
// one, otherwise a blend made for it), its speed from its duration.
#include <string>
#include <vector>

#include "authoring/motion_tables.h"
#include "import/gltf_model.h"

namespace gltf {

// The rest shape from the file's default weights: the base positions with every target at its
// default weight, and key shape k the rest with target k at full weight. Nothing changes when every
// default weight is 0.
void ApplyDefaultWeights(ImportedModel& model);

struct AnimationMotions {
  std::vector<authoring::MotionEntry> Motions;  // one per animation kept, in the file's order
  std::vector<std::string> Notes;          // what did not fit
};

// Motions of the model's animations, at most `most` of them. Poses that are no key shape yet are
// added to model.KeyShapes while it holds fewer than kMaxMorphTargets; later ones take the nearest
// key shape. Call after ApplyDefaultWeights.
AnimationMotions MotionsFromAnimations(ImportedModel& model, std::size_t most);

}  // namespace gltf
