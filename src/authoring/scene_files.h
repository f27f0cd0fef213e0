#pragma once
// Writing one scene folder from meshes and texts held in memory: the model and its key shapes (with
// the .idt/.vdt the viewer reads), the background, the textures and the settings files.
#include <string>
#include <vector>

#include "formats/xfile/xfile.h"

namespace authoring {

struct NamedFile {
  std::string Name;  // within the scene folder
  std::string Bytes;
};

// Everything a scene folder holds, ready to write.
struct SceneFiles {
  int Id = 10;
  xfile::XMesh Model;                   // model.x
  std::vector<xfile::XMesh> KeyShapes;  // 0.x, 1.x, ...: the model's faces in other poses
  xfile::XMesh Background;              // bg.x
  std::vector<NamedFile> Textures;      // the images both meshes name
  std::string Environment, Motions, Select;  // env.ini, motion.txt, marray.txt
};

// Writes root/dir<Id> from the files, the key shapes' .idt/.vdt made from them as the viewer's own
// export makes them. False, with error set, when a file could not be written or a key shape not
// exported.
bool WriteSceneFiles(const std::string& root, const SceneFiles& files, std::string* error);

}  // namespace authoring
