#pragma once
// Opening a document with the desktop's handler for its type.
#include <string_view>

namespace os {

// Hands the file (relative paths are taken from the current directory) to the desktop's handler and
// returns without waiting for it to finish. False when no handler could be started, or when it gave up
// within kShellOpenGraceMs (xdg-open finding no program for the type fails at once); a handler still
// running then is taken as showing the file. What it does with a missing file is its own business.
bool ShellOpen(std::string_view file);

inline constexpr int kShellOpenGraceMs = 1000;

}  // namespace os
