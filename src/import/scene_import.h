#pragma once
// korvel import: a scene folder made from a glTF 2.0 model (with or without morph targets) or a .x
// model.
#include <array>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/math.h"

namespace gltf {

struct ImportRequest {
  std::string Model;       // .gltf, .glb or .x (told by the file's first bytes)
  std::string Background;  // .gltf, .glb or .x for bg.x; empty: a plain sky
  std::string Root;        // the folder that holds the scene folders
  int Scene = 10;          // written as Root/dir<Scene>
  bool Force = false;      // replace an existing scene folder
};

struct ImportSummary {
  std::string Folder;  // Root/dir<Scene>
  std::size_t Vertices = 0, Faces = 0, Materials = 0, Textures = 0, KeyShapes = 0;  // KeyShapes counts 0 too
  double Scale = 1.0;  // the factor the model was scaled by
  std::array<gfx::Vec3, 4> ControlPoints{};
  std::vector<std::string> Notes;
};

// Writes the scene: model.x, its textures, the key shapes 0.x .. k.x with their .idt/.vdt, bg.x, env.ini, motion.txt and marray.txt. The model (with its key shapes and
// background) is scaled to fit the viewer's picture from the starting camera; a model without morph
// targets gets three key shapes made for it. Everything is written into a new folder inside Root
// first and renamed into place at the end, so a failure leaves no scene folder behind, and an
// existing one is only replaced, whole, when Force is set. A Root without sys gets the shared art and
// develop.txt. The reason on failure.
std::variant<ImportSummary, std::string> ImportScene(const ImportRequest& request);

}  // namespace gltf
