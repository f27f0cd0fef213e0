/*
 * Turns a KeyShapeError into an English phrase to follow the key shape's name, with the two counts
 * for the size problems.
 */
#include "mesh/key_shape_error.h"

#include "platform/ui/format.h"

std::string DescribeKeyShapeError(const KeyShapeError& error) {
  switch (error.Problem) {
    case KeyShapeProblem::NoIndexFile:
      return "is missing";
    case KeyShapeProblem::NoPositionFile:
      return "has no .vdt beside its .idt";
    case KeyShapeProblem::Unreadable:
      return "cannot be read";
    case KeyShapeProblem::TooFewCorners:
      // Here Found and Needed hold the key shape's corners and the model's.
      return ui::Format("has %zu face corners, the model %zu", error.Found, error.Needed);
    case KeyShapeProblem::VertexBeyondPositions:
      return ui::Format("names vertex %zu, its .vdt holds %zu", error.Found, error.Needed);
    case KeyShapeProblem::OverBudget:
      return "is left out: the scene's memory budget is spent";
  }
  // Reached only for a value outside the listed problems.
  return "is damaged";
}
