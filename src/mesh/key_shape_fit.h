#pragma once
// The one rule for whether a key shape can be blended into a model. The morph takes corner j of the
// key shape for corner j of the model and reads nothing past the model's corners, so a key shape fits
// when it has at least as many face corners as the model and every corner it holds names one of its
// positions. The key-shape loader judges the file sizes by it before reading, the morph and the scene
// check judge loaded records by it.
#include <cstddef>
#include <cstdint>

enum class KeyShapeFit {
  Fits,
  TooFewCorners,          // fewer face corners than the model's
  VertexBeyondPositions,  // a corner names a vertex past the key shape's positions
};

// key_corners and key_positions: what the key shape has; index_limit: its largest vertex number plus
// one (0 for no corners).
KeyShapeFit JudgeKeyShapeFit(std::size_t key_corners, std::uint32_t index_limit, std::size_t key_positions,
                             std::size_t model_corners);

// The same rule on sizes alone, before the vertex numbers are known: the least they could name is
// vertex 0, when the model has any corner.
KeyShapeFit JudgeKeyShapeSizes(std::size_t key_corners, std::size_t key_positions, std::size_t model_corners);
