#pragma once
// What fixes a texture the viewer cannot find: a file beside the model, or one under another name,
// that would load if it were moved or renamed to where the viewer looks.
#include <optional>
#include <string>

// The move or rename, with the paths relative to the start folder base_dir, for the texture `name`
// (as a mesh of the scene folder `scene_folder` stores it). Nothing when no such file lies there.
std::optional<std::string> TextureHint(const std::string& base_dir, const std::string& scene_folder,
                                       const std::string& name);
