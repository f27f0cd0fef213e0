#pragma once
// A model file opened directly (korvel-view MODEL.glb, a drop, File > Open Folder...) becomes a start
// folder of its own: scene 10 made by the importer, and the shared art, in the user's cache folder,
// keyed by the file's contents so that opening the same model again is instant.
#include <string>

// True for a file name ending in .glb, .gltf or .x, in any letter case.
bool IsModelFileName(const std::string& path);

struct ModelFolder {
  std::string Folder;  // the start folder to open; empty on failure
  std::string Reason;  // why not, in English, naming the model file
};

// The start folder of the model below cache_dir/korvel-view/models/<hash>, made on first use.
ModelFolder PrepareModelFolder(const std::string& model, const std::string& cache_dir);
