#include "demo/scene_writer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "demo/key_poses.h"
#include "demo/motion_tables.h"
#include "demo/output_files.h"
#include "demo/scene_settings.h"
#include "formats/xfile/xfile_writer.h"
#include "tools/key_shape_export.h"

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
  const std::string folder = "dir" + std::to_string(files.Id);
  const std::string dir = root + "/" + folder + "/";
  for (const NamedFile& file : files.Textures)
    if (!WriteOutputFile(root, dir + file.Name, file.Bytes, error)) return false;
  if (!WriteOutputFile(root, dir + "model.x", xfile::WriteTextXFile(files.Model), error)) return false;
  for (size_t i = 0; i < files.KeyShapes.size(); ++i)
    if (!WriteOutputFile(root, dir + std::to_string(i) + ".x", xfile::WriteTextXFile(files.KeyShapes[i]), error)) return false;
  if (!WriteOutputFile(root, dir + "bg.x", xfile::WriteTextXFile(files.Background), error) ||
      !WriteOutputFile(root, dir + "env.ini", files.Environment, error) ||
      !WriteOutputFile(root, dir + "motion.txt", files.Motions, error) ||
      !WriteOutputFile(root, dir + "marray.txt", files.Select, error))
    return false;

  const std::vector<std::string> lines = ExportKeyShapes(device, root, files.Id);
  const bool all = lines.size() == files.KeyShapes.size() &&
                   std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find('[') != std::string::npos; });
  if (!all) {
    if (error) *error = folder + ": the key shapes could not all be exported" + (lines.empty() ? "" : " (" + lines.back() + ")");
    return false;
  }
  return true;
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
