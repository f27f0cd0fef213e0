#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// korvel import MODEL --root DIR --scene N [--background BG] [--force]: a scene from a glTF or .x model.
int ImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// korvel export-glb [--root DIR] SCENE OUT.glb: the scene as one binary glTF file.
int ExportGlbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
