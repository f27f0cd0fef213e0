#pragma once
// The motions of the demo scenes and which of them each grabbed point draws.
#include <vector>

#include "authoring/motion_tables.h"

namespace demo {

// Motions 0 and 1 are calm idles; 2 to 10 are lively: hop, twist, wobble, a pull at each control
// point, dance, shiver, stretch. Their labels in English, or in Japanese (Shift-JIS) when asked.
std::vector<authoring::MotionEntry> DemoMotions(bool japanese_labels, float tempo);

// Nothing grabbed draws the idles; each control point has lively motions of its own.
authoring::SelectTable DemoSelectTable();

}  // namespace demo
