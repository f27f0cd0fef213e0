#pragma once
// Why motion.txt or marray.txt could not be read, kept named (file, line, field) until it is shown:
// the viewer turns it into the window system's error text, the scene check adds the place in English.
#include <string>

#include "platform/ui/errors.h"

enum class SceneTableProblem {
  CannotOpen,   // the file is missing or cannot be read
  MissingLine,  // the file ends before a line the table needs
  NotInteger,   // a cell that must be a whole number is not
  NotFloat,     // a cell that must be a decimal number is not
};

struct SceneTableError {
  SceneTableProblem Problem;
  std::string File;   // the path as built from the scene folder
  int Line = 0;       // 0-based line number in the file (CannotOpen: 0)
  std::string Field = {};  // what the line holds: "the step count of motion 3"
  std::string Text = {};   // the cell as read (system code page)
};

// The exact text the window system shows for it ("'x' は整数ではありません", ...).
ui::Error ToViewerError(const SceneTableError& error);
// The viewer's text followed by the place and the reason in English, for the scene check: "line 74:
// 'x' は整数ではありません: the step count of motion 3 is not a whole number".
std::string DescribeSceneTableError(const SceneTableError& error);
