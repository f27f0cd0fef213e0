#include "demo/scene_writer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "authoring/output_files.h"
#include "authoring/scene_files.h"
#include "authoring/scene_settings.h"
#include "demo/authoring_words.h"
#include "demo/demo_motions.h"

namespace demo {

namespace {

constexpr float kDemoLowestPitch = 1.0f / 3.0f;  // the demo mode tilts the camera down to -1/3 radian

float FramingDistance(const PoseFrame& f) {
  return std::clamp(authoring::FitDistance((f.Top - f.Bottom) * 0.5f, f.Radius) + 0.5f * f.Radius, 3.0f, 7.5f);
}

// How far the ground lies below the pedestal's top: far enough that the camera of the demo mode,
// at its lowest, stays above it.
float GroundDepth(const PoseFrame& f) {
  const float lowest_eye = f.Centre.y - FramingDistance(f) * std::sin(kDemoLowestPitch);
  return std::max(0.15f, 0.25f - lowest_eye);
}

std::string SceneEnvironmentText(const CreatureModel& model, const SceneSetup& scene) {
  const PoseFrame& f = model.Frame;
  return authoring::EnvironmentText({model.Companion, f.Grab[0], f.Grab[1], f.Grab[2]},
                         {f.Centre, scene.Pitch, scene.Yaw, FramingDistance(f)});
}

}  // namespace

bool WriteScene(const std::string& root, const SceneSetup& scene, std::string* error) {
  const std::string folder = "dir" + std::to_string(scene.Id);
  const CreatureModel model = BuildCreature(scene.Creature, folder + "\\skin.dds", folder + "\\face.bmp");
  SceneFiles files;
  files.Id = scene.Id;
  files.Textures.push_back({"skin.dds", authoring::TextureFileBytes("skin.dds", PaintSkinTexture(scene.Creature))});
  files.Textures.push_back({"face.bmp", authoring::TextureFileBytes("face.bmp", PaintFaceTexture(scene.Creature))});
  files.Model = model.Posed(Pose::Rest);
  for (int i = 0; i < kPoseCount; ++i) files.KeyShapes.push_back(model.Posed(static_cast<Pose>(i)));
  Backdrop backdrop = scene.MakeBackdrop(folder, GroundDepth(model.Frame));
  files.Background = std::move(backdrop.Mesh);
  for (const TextureFile& texture : backdrop.Textures)
    files.Textures.push_back({texture.File, authoring::TextureFileBytes(texture.File, texture.Image)});
  files.Environment = SceneEnvironmentText(model, scene);
  files.Motions = authoring::MotionFileText(DemoMotions(scene.JapaneseLabels, scene.Tempo), scene.JapaneseLabels);
  files.Select = authoring::SelectFileText(DemoSelectTable());
  return authoring::WriteSceneFiles(root, files, error);
}

}  // namespace demo
