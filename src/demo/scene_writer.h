#pragma once
// Writing one scene folder of the demo: the creature and its key shapes, the background, and the
// settings the viewer reads (camera and control points, motion tables).
#include <functional>
#include <string>
#include <vector>

#include "demo/backdrop.h"
#include "demo/creature.h"
#include "platform/gfx/device.h"
#include "formats/xfile/xfile.h"

namespace demo {

struct SceneSetup {
  int Id = 10;
  CreatureDesign Creature;
  std::function<Backdrop(const std::string& folder, float depth)> MakeBackdrop;
  bool JapaneseLabels = false;  // motion.txt labels in Shift-JIS
  float Tempo = 1.0f;           // scales every motion's speed
  float Pitch = 0.2f, Yaw = 0.0f;
};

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
// export makes them (the device is no longer needed; the parameter stays for the callers). False,
// with error set, when a file could not be written or a key shape not exported.
bool WriteSceneFiles(const std::string& root, const SceneFiles& files, gfx::Device& device, std::string* error);

// Writes root/dir<Id>: model.x with skin.dds and face.bmp, the key shapes 0.x .. 12.x and their
// .idt/.vdt (exported with the device, as the viewer's own export does), bg.x and its textures,
// env.ini, motion.txt and marray.txt. False, with error set, when a file could not be written.
bool WriteScene(const std::string& root, const SceneSetup& scene, gfx::Device& device, std::string* error);

}  // namespace demo
