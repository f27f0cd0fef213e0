#pragma once
// What each part of the environment editor is, in words: shown when the pointer rests on it, and
// used to name a field or cell that Save refuses.
#include <string>

// "CP0X: control point 0, x"; the name alone for a name the editor does not have.
std::string EditFieldHint(const std::string& name);
// "motion.txt, column 3, row 1: the step count of motion 2".
std::string MotionCellHint(int col, int row);
// "marray.txt, column 1, row 2: the motion of alternative 1, point 2".
std::string SelectCellHint(int col, int row);
