#include "frontends/cli/help_text.h"

#include <algorithm>

#include "app/version.h"

namespace cli {

namespace {

struct VerbText {
  std::string_view Name;
  std::string_view Arguments;  // the usage line after "korvel VERB"
  std::string_view Summary;    // one line for the overview
  std::string_view Details;    // what the verb does and its options, one line each
};

constexpr VerbText kVerbs[] = {
    {"render",
     "[--root DIR] [--device NAME] [--script FILE] [--out FILE.png] [--clock-start MS] [--threads N]",
     "run the viewer without a window on a script; write pictures and state",
     "Starts the viewer in DIR exactly as korvel-view does, runs the script (one pass without one), writes the\n"
     "last frame.\n"
     "  --root DIR          folder the viewer runs in, with its dirNN scenes and sys (default: .)\n"
     "  --device NAME       reference (software, the default) or opengl (EGL, no display needed)\n"
     "  --script FILE       commands, one a line: idle, clock, key, shortcut, menu, mouse, edit, cell, click, shot, state,\n"
     "                      open FOLDER (restarts the viewer there, as File > Open Folder... does)\n"
     "  --out FILE.png      write the last presented frame, 640 x 480\n"
     "  --clock-start MS    the clock's first reading in milliseconds (default 0); it advances 16 ms a pass\n"
     "  --threads N         threads the reference device draws with (default: KORVEL_THREADS, else one a core);\n"
     "                      the pictures are the same for every N\n"
     "  --force             write --out, shot and state files through a link in their name (refused without)\n"
     "FILE paths are taken from the folder korvel was started in, not from DIR.\n"},
    {"demo", "[--force] DIR", "write the demo scenes, their shared art and the help page into a folder",
     "Writes sys/ (shared art), the scenes dir10, dir20, dir30 and dir11, develop.txt and help.html into DIR,\n"
     "which is created when missing. Start korvel-view in DIR (korvel-view DIR) to see them.\n"
     "Exit code 1, with nothing written, when DIR already holds files.\n"
     "  --force             write into a folder that holds files, replacing the demo's own files there\n"},
    {"check", "[--root DIR] [SCENE...]", "report every problem of scene folders, one line each",
     "Lists every problem of the folders dirSCENE that would show an error, morph wrongly or draw nothing,\n"
     "each naming its file, the line or key, and the reason (after the viewer's own text, if it shows one).\n"
     "Without SCENE, every scene folder dirNN of DIR is checked.\n"
     "Exit code 1 when there is any, 0 when the scenes are sound.\n"
     "  --root DIR          folder that holds the dirNN scene folders (default: .)\n"},
    {"export", "[--root DIR] SCENE", "write the key shapes <i>.idt / <i>.vdt of a scene from its models <i>.x",
     "Converts the key-shape models 0.x to 99.x of dirSCENE, as the viewer's WriteVertexInfo does,\n"
     "and prints one line per model written. Both files of a model are replaced or neither; nothing\n"
     "is written outside DIR or through a link. Exit code 1 when the folder is missing, holds no\n"
     "models, a model cannot be read or a file could not be written.\n"
     "  --root DIR          folder that holds the dirNN scene folders (default: .)\n"},
    {"import", "MODEL.gltf|MODEL.glb|MODEL.x --root DIR --scene N [--background BG] [--force]",
     "make a scene folder from a glTF 2.0 or .x model that moves and reacts",
     "Writes DIR/dirN: model.x with its textures, key shape 0 (the model at rest) and one key shape per\n"
     "morph target and animated pose (at most 49 in all; a model without targets gets a breath and a\n"
     "lean each way) with their .idt/.vdt, bg.x, env.ini with the camera and four control points apart\n"
     "on screen, and motions: the model's animations of its morph weights, the rest made to play the\n"
     "key shapes. The model is scaled to fit the viewer's picture; a note gives the factor and names\n"
     "what could not be carried. A .x model's textures are taken from beside it. DIR gets sys/ and\n"
     "develop.txt when it has no sys/. Exit code 1, with the reason and no folder written, when the\n"
     "model cannot be imported.\n"
     "  --root DIR          folder that holds the dirNN scene folders; created when missing\n"
     "  --scene N           the scene number: 10-14, 20-24, ... 50-54 are reached with F1-F5 and keypad 0-4\n"
     "  --background BG     a glTF or .x model written as bg.x (default: a plain sky around the model)\n"
     "  --force             replace an existing DIR/dirN\n"},
    {"export-glb", "[--root DIR] SCENE OUT.glb", "write a scene as one binary glTF 2.0 file that other programs play",
     "Writes OUT.glb: the model with its materials and textures (PNG), key shape i.x as morph target i,\n"
     "each motion as an animation of the morph weights timed as the viewer plays it at 60 frames a\n"
     "second, the background, the starting camera, the control points as named nodes, and the motion\n"
     "tables and settings in the file's extras, so that korvel import makes the same scene of it again.\n"
     "Exit code 1, with the reason, when the scene cannot be read or the file not written.\n"
     "  --root DIR          folder that holds the dirNN scene folders (default: .)\n"},
    {"info", "FILE.x", "show what the mesh loader makes of an X file, as JSON",
     "Prints counts, materials, textures and subsets of the mesh as the viewer loads it.\n"
     "Exit code 1 when the file cannot be loaded, with the reason.\n"},
};

const VerbText* Find(std::string_view verb) {
  for (const VerbText& v : kVerbs)
    if (v.Name == verb) return &v;
  return nullptr;
}

std::string UsageLine(const VerbText& v) {
  return "usage: korvel " + std::string(v.Name) + " " + std::string(v.Arguments) + "\n";
}

}  // namespace

std::string GeneralHelp() {
  std::string text = "usage: korvel VERB [OPTIONS]      korvel VERB --help describes one verb, korvel --version\n";
  for (const VerbText& v : kVerbs) {
    std::string name(v.Name);
    name.resize(std::max<std::size_t>(9, name.size() + 1), ' ');  // a longer name is set off by one space
    text += "  " + name + std::string(v.Summary) + "\n";
  }
  return text;
}

std::string VerbHelp(std::string_view verb) {
  const VerbText* v = Find(verb);
  return v ? UsageLine(*v) + std::string(v->Details) : std::string();
}

std::string VersionLine(std::string_view program) { return std::string(program) + " " + KorvelVersion() + "\n"; }

std::string UsageError(std::string_view verb) {
  const VerbText* v = Find(verb);
  return "korvel " + std::string(verb) + ": " + (v ? UsageLine(*v) : std::string("wrong arguments\n"));
}

}  // namespace cli
