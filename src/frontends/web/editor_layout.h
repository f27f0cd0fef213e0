#pragma once
// The environment editor's components as the page builds its window from them: for each control its
// kind, parent, place and size, and what it starts with (caption, text, tag, grid size, fixed
// columns and rows, what each field and cell is for). The page mirrors the live texts from the state
// JSON; this describes the window once.
#include <string>

class TForm2;

namespace web {

std::string EditorLayout(const TForm2& form);

}  // namespace web
