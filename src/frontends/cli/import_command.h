#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// korvel import MODEL --root DIR --scene N [--background BG] [--force]: a scene from a glTF model.
int ImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
