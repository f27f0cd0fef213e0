#pragma once
// Why a key shape cannot be used, kept named up to whoever shows it.
#include <cstddef>
#include <string>

enum class KeyShapeProblem {
  NoIndexFile,            // no <i>.idt: the scene has no key shape i
  NoPositionFile,         // the .idt has no <i>.vdt beside it
  Unreadable,             // a file of the pair exists but cannot be read
  TooFewCorners,          // the .idt holds fewer face corners than the model
  VertexBeyondPositions,  // a face corner names a vertex the .vdt does not hold
  OverBudget,             // what the morph would read of the pair does not fit in the scene's memory budget
};

struct KeyShapeError {
  KeyShapeProblem Problem;
  std::string File;  // the file it is about, as the scene path built it
  // TooFewCorners: the corners held and the model's; VertexBeyondPositions: the vertex named and the
  // positions held.
  std::size_t Found = 0, Needed = 0;
};

// The reason in English, to follow the key shape's name: "is missing", "has 6 face corners, the model 9".
std::string DescribeKeyShapeError(const KeyShapeError& error);
