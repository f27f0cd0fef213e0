/*
 * These functions turn an editor field name or table cell into words: EditFieldHint recognises the
 * control-point, look-at and camera names, and each cell hint puts the file, column and row before
 * the scene environment's field description.
 */
#include "app/editor_hints.h"

#include "environment/scene_environment.h"
#include "platform/ui/format.h"

std::string EditFieldHint(const std::string& name) {
  // The last letter is lowered by its ASCII offset, so "CP2Y" gives 'y' and "LZ" gives 'z'; an
  // empty name gets a space.
  const char axis = name.empty() ? ' ' : static_cast<char>(name.back() - 'A' + 'a');
  if (name.size() == 4 && name.compare(0, 2, "CP") == 0 && name[2] >= '0' && name[2] <= '3' &&
      (axis == 'x' || axis == 'y' || axis == 'z'))
    return name + ui::Format(": control point %c, %c", name[2], axis);
  if (name == "LX" || name == "LY" || name == "LZ")
    return name + ": the point the starting view looks at, " + std::string(1, axis);
  if (name == "Pitch") return "Pitch: the starting view's tilt up or down, in radians";
  if (name == "Yaw") return "Yaw: the starting view's turn sideways, in radians";
  if (name == "Dist") return "Dist: the starting view's distance from the point it looks at";
  return name;
}

std::string MotionCellHint(int col, int row) {
  return ui::Format("motion.txt, column %d, row %d: ", col, row) + MotionField(col, row);
}

std::string SelectCellHint(int col, int row) {
  return ui::Format("marray.txt, column %d, row %d: ", col, row) + SelectField(col, row);
}
