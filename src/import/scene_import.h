#pragma once
// korvel import: a scene folder made from a glTF 2.0 model with morph targets.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/device.h"

namespace gltf {

struct ImportRequest {
  std::string Model;       // .gltf or .glb
  std::string Background;  // .gltf or .glb for bg.x; empty: a plain sky
  std::string Root;        // the folder that holds the scene folders
  int Scene = 10;          // written as Root/dir<Scene>
  bool Force = false;      // replace an existing scene folder
};

struct ImportSummary {
  std::string Folder;  // Root/dir<Scene>
  std::size_t Vertices = 0, Faces = 0, Materials = 0, Textures = 0, KeyShapes = 0;  // KeyShapes counts 0 too
  std::vector<std::string> Notes;
};

// Writes the scene: model.x, its textures, the key shapes 0.x .. k.x with their .idt/.vdt (exported
// with the device), bg.x, env.ini, motion.txt and marray.txt. Everything is written into a new
// folder inside Root first and renamed into place at the end, so a failure leaves no scene folder
// behind, and an existing one is only replaced, whole, when Force is set. The reason on failure.
std::variant<ImportSummary, std::string> ImportScene(const ImportRequest& request, gfx::Device& device);

}  // namespace gltf
