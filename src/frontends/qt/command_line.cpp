#include "frontends/qt/command_line.h"

namespace qtfe {

namespace {

CommandLine Refused(const std::string& line) {
  CommandLine refused;
  refused.What = CommandLine::Action::Refuse;
  refused.Error = "korvel-view: " + line + "; korvel-view --help shows the usage\n";
  return refused;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine parsed;
  bool options_end = false;
  for (const std::string& arg : args) {
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && (arg == "--help" || arg == "-h")) {
      parsed.What = CommandLine::Action::Help;
      return parsed;
    } else if (!options_end && arg == "--version") {
      parsed.What = CommandLine::Action::Version;
      return parsed;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      return Refused("unknown option '" + arg + "'");
    } else if (arg.empty()) {
      return Refused("the start folder is an empty name");
    } else if (!parsed.StartFolder.empty()) {
      return Refused("one start folder at most, given '" + parsed.StartFolder + "' and '" + arg + "'");
    } else {
      parsed.StartFolder = arg;
    }
  }
  return parsed;
}

std::string ViewHelp() {
  return "usage: korvel-view [FOLDER]      korvel-view --help, korvel-view --version\n"
         "Shows the scenes of FOLDER (default: the current folder), as if started there: the scene folders\n"
         "dir10, dir11, ... and the shared art in sys. Scene 10 opens first.\n"
         "Without scenes there: korvel-view-demo starts the viewer on the demo scenes, korvel demo DIR writes\n"
         "them into a folder, and korvel import makes a scene from a model of your own.\n"
         "  --help              show this text\n"
         "  --version           show the version\n"
         "Environment:\n"
         "  KORVEL_VSYNC=0      draw frames back to back instead of in step with the screen (for measurements)\n";
}

}  // namespace qtfe
