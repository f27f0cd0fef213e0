#pragma once
// The motions of an imported model: its key shapes played as idles and as lively motions, each
// control point with motions of its own.
#include <vector>

#include "authoring/motion_tables.h"

namespace gltf {

// Motions 0 to 10 over key shapes 0 to key_shapes (0 is the base shape). Every motion starts and
// ends on the base shape, so any motion can follow any other without a jump.
std::vector<authoring::MotionEntry> ImportedMotions(int key_shapes);

// marray.txt's table: nothing grabbed plays the idles and now and then a lively motion; grabbing
// point p plays the three motions of that point.
authoring::SelectTable ImportedSelectTable();

// The key shapes (1 and up, in order) that every motion drawn for grabbed point p (0..3) blends
// through: what grabbing the point moves.
std::vector<int> PointKeyShapes(const std::vector<authoring::MotionEntry>& motions, const authoring::SelectTable& table, int point);

}  // namespace gltf
