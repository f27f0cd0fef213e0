/*
 * Judges whether a key shape fits a model; the corner count is checked before the vertex bound, so
 * a shape failing both reports TooFewCorners.
 */
#include "mesh/key_shape_fit.h"

KeyShapeFit JudgeKeyShapeFit(std::size_t key_corners, std::uint32_t index_limit, std::size_t key_positions,
                             std::size_t model_corners) {
  if (key_corners < model_corners) return KeyShapeFit::TooFewCorners;
  if (index_limit > key_positions) return KeyShapeFit::VertexBeyondPositions;
  return KeyShapeFit::Fits;
}

KeyShapeFit JudgeKeyShapeSizes(std::size_t key_corners, std::size_t key_positions, std::size_t model_corners) {
  // When the model has corners but the key shape has no positions, the limit 1 exceeds 0 and gives
  // VertexBeyondPositions.
  return JudgeKeyShapeFit(key_corners, model_corners > 0 ? 1u : 0u, key_positions, model_corners);
}
