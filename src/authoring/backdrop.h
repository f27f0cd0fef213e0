#pragma once
// A scene's background as it is written: bg.x's mesh and the images its materials name, and the
// material that shows its texture about as painted.
#include <string>
#include <vector>

#include "authoring/paint.h"
#include "formats/xfile/xfile.h"
#include "platform/gfx/image.h"

namespace authoring {

struct TextureFile {
  std::string File;  // name within the scene folder: "sky.dds"
  gfx::Image Image;
};

struct Backdrop {
  xfile::XMesh Mesh;
  std::vector<TextureFile> Textures;
};

// A material lit mostly by itself: the texture shows about as painted whatever the light does.
// `lit` (0..1) is how much of the scene's light still shades it.
xfile::XMaterial BackdropMaterial(const std::string& texture, float lit, Rgba tint = {1, 1, 1, 1});

}  // namespace authoring
