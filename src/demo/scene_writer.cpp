#include "demo/scene_writer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "authoring/key_shape_bytes.h"
#include "demo/key_poses.h"
#include "demo/motion_tables.h"
#include "demo/output_files.h"
#include "demo/scene_settings.h"
#include "formats/xfile/xfile_writer.h"

namespace demo {

namespace {

constexpr float kDemoLowestPitch = 1.0f / 3.0f;  // the demo mode tilts the camera down to -1/3 radian

float FramingDistance(const PoseFrame& f) {
  return std::clamp(FitDistance((f.Top - f.Bottom) * 0.5f, f.Radius) + 0.5f * f.Radius, 3.0f, 7.5f);
}

// How far the ground lies below the pedestal's top: far enough that the camera of the demo mode,
// at its lowest, stays above it.
float GroundDepth(const PoseFrame& f) {
  const float lowest_eye = f.Centre.y - FramingDistance(f) * std::sin(kDemoLowestPitch);
  return std::max(0.15f, 0.25f - lowest_eye);
}

std::string SceneEnvironmentText(const CreatureModel& model, const SceneSetup& scene) {
  const PoseFrame& f = model.Frame;
  return EnvironmentText({model.Companion, f.Grab[0], f.Grab[1], f.Grab[2]},
                         {f.Centre, scene.Pitch, scene.Yaw, FramingDistance(f)});
}

}  // namespace

bool WriteSceneFiles(const std::string& root, const SceneFiles& files, gfx::Device& device, std::string* error) {
  (void)device;  // the key-shape files are made from the models themselves
  const std::string folder = "dir" + std::to_string(files.Id);
  const std::string dir = root + "/" + folder + "/";
  for (const NamedFile& file : files.Textures)
    if (!WriteOutputFile(root, dir + file.Name, file.Bytes, error)) return false;
  if (!WriteOutputFile(root, dir + "model.x", xfile::WriteTextXFile(files.Model), error)) return false;
  for (size_t i = 0; i < files.KeyShapes.size(); ++i) {
    // From the text as written, so that the files hold exactly what the viewer reads back from it.
    const std::string name = dir + std::to_string(i), text = xfile::WriteTextXFile(files.KeyShapes[i]);
    if (!WriteOutputFile(root, name + ".x", text, error)) return false;
    const xfile::XFileResult read = xfile::ReadXFile(text);
    std::string why = "it cannot be read back";
    const auto bytes = std::holds_alternative<xfile::XMesh>(read) ? authoring::KeyShapeFileBytes(std::get<xfile::XMesh>(read), &why) : std::nullopt;
    if (!bytes) {
      if (error) *error = folder + ": key shape " + std::to_string(i) + " cannot be exported (" + why + ")";
      return false;
    }
    if (!WriteOutputFile(root, name + ".idt", bytes->Indices, error) || !WriteOutputFile(root, name + ".vdt", bytes->Positions, error))
      return false;
  }
  return WriteOutputFile(root, dir + "bg.x", xfile::WriteTextXFile(files.Background), error) &&
         WriteOutputFile(root, dir + "env.ini", files.Environment, error) &&
         WriteOutputFile(root, dir + "motion.txt", files.Motions, error) && WriteOutputFile(root, dir + "marray.txt", files.Select, error);
}

bool WriteScene(const std::string& root, const SceneSetup& scene, gfx::Device& device, std::string* error) {
  const std::string folder = "dir" + std::to_string(scene.Id);
  const CreatureModel model = BuildCreature(scene.Creature, folder + "\\skin.dds", folder + "\\face.bmp");
  SceneFiles files;
  files.Id = scene.Id;
  files.Textures.push_back({"skin.dds", TextureFileBytes("skin.dds", PaintSkinTexture(scene.Creature))});
  files.Textures.push_back({"face.bmp", TextureFileBytes("face.bmp", PaintFaceTexture(scene.Creature))});
  files.Model = model.Posed(Pose::Rest);
  for (int i = 0; i < kPoseCount; ++i) files.KeyShapes.push_back(model.Posed(static_cast<Pose>(i)));
  Backdrop backdrop = scene.MakeBackdrop(folder, GroundDepth(model.Frame));
  files.Background = std::move(backdrop.Mesh);
  for (const TextureFile& texture : backdrop.Textures)
    files.Textures.push_back({texture.File, TextureFileBytes(texture.File, texture.Image)});
  files.Environment = SceneEnvironmentText(model, scene);
  files.Motions = MotionFileText(DemoMotions(scene.JapaneseLabels, scene.Tempo), scene.JapaneseLabels);
  files.Select = SelectFileText(DemoSelectTable());
  return WriteSceneFiles(root, files, device, error);
}

}  // namespace demo
