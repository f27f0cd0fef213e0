#pragma once
// korvel export-glb: a scene folder as one binary glTF 2.0 file that other programs open and play.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace gltf {

struct ExportRequest {
  std::string Root = ".";  // the folder that holds the scene folders (the viewer's start folder)
  int Scene = 10;          // Root/dir<Scene>
  std::string Out;         // the .glb written
};

struct ExportSummary {
  std::size_t KeyShapes = 0, Motions = 0, Textures = 0;
  std::vector<std::string> Notes;  // what was left out, one line each
};

// Writes Out: the model with its materials and textures (as PNG), every key shape <i>.x as morph
// target i, each motion that can play as an animation of the morph weights timed as the viewer
// plays it at 60 frames a second, the background as a second node, the starting camera, the control
// points as named nodes, and in the file's extras the motion tables, env.ini's values and the
// scene's own files, so that korvel import can make the same scene of it again. The reason, naming
// the file, on failure.
std::variant<ExportSummary, std::string> ExportScene(const ExportRequest& request);

}  // namespace gltf
