/*
 * Reads korvel-view's arguments into a CommandLine before any window exists, and holds the --help
 * text. ParseCommandLine walks the arguments once. Until a "--" is seen, help or version ends the
 * walk at once, and any other argument longer than one character that starts with "-" is refused.
 * Everything else is the single start folder. Refused builds the one-line error that points to
 * --help.
 */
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
    // A second "--" is not matched here because options_end is already set, so it becomes the
    // start folder like any other word.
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
  return "usage: korvel-view [FOLDER]      korvel-view MODEL      korvel-view --help, korvel-view --version\n"
         "Shows the scenes of FOLDER (default: the current folder), as if started there: the scene folders\n"
         "dir10, dir11, ... and the shared art in sys. Scene 10 opens first. A scene folder (dir10) opens its\n"
         "parent. Started without FOLDER in the home folder (as the desktop's menu starts it), it opens the\n"
         "folder opened last, else the demo scenes.\n"
         "MODEL, a .glb, .gltf or .x file, becomes a scene of its own (kept in ~/.cache/korvel-view/models).\n"
         "In the window: File > Open Folder... (Ctrl+O), File > Open Recent, or drop a folder or model on it.\n"
         "Without scenes there: korvel-view-demo starts the viewer on the demo scenes, korvel demo DIR writes\n"
         "them into a folder, and korvel import makes a scene from a model of your own.\n"
         "Mouse on the picture:\n"
         "  left drag           turn the camera around the point it looks at\n"
         "  right drag          pan (Shift held stops it); middle drag or the wheel: nearer or farther\n"
         "  press on a ring     grab a control point and shake it; the right edge shows the scene buttons\n"
         "Keys:\n"
         "  F1 .. F5            the first scene of group 1 to 5 (dir10, dir20, ... dir50)\n"
         "  keypad 0 .. 4       scene 0 to 4 of the group, with Num Lock on or off\n"
         "  Space               pause or go on (View > Pause)\n"
         "  Ctrl+O              open a folder or model; Ctrl+Shift+S: save the picture as PNG\n"
         "  Ctrl+Shift+F        full screen (Esc leaves it); Ctrl+Q: close\n"
         "  F11, F12, Ctrl+D .. the Option menu's keys, where the folder holds develop.txt\n"
         "  --help              show this text\n"
         "  --version           show the version\n"
         "Environment:\n"
         "  KORVEL_VSYNC=0      draw frames back to back instead of in step with the screen (for measurements)\n";
}

}  // namespace qtfe
