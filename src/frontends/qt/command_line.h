#pragma once
// korvel-view's command line: an optional start folder, --help and --version. Read before any window
// exists, so that these answers and refusals need no display.
#include <string>
#include <vector>

namespace qtfe {

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action What = Action::Run;
  std::string StartFolder;  // empty: the current folder
  std::string Error;        // for Refuse: one line, newline included
};

// args without the program name. "--" ends the options, so a folder may start with "-".
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help prints; the manual page is made from it too.
std::string ViewHelp();

// The exit code for a refused command line.
inline constexpr int kUsageExitCode = 2;

}  // namespace qtfe
