#include "navigation/scene_loader.h"

#include "state/viewer_context.h"
#include "environment/scene_folder.h"
#include "navigation/camera.h"
#include "platform/os/codepage.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/ui/format.h"

namespace {

// Frees the mesh: the object is replaced by an empty one.
void FreeMesh(std::unique_ptr<MyXOBJ>& mesh) {
  mesh->Free();
  mesh.reset();
  mesh = std::make_unique<MyXOBJ>();
  mesh->Init();
}

// Loads the file into the empty mesh; without a device (its set-up failed) the mesh stays empty.
void LoadMesh(MyXOBJ& mesh, gfx::Device* device, const std::string& path, formats::MemoryBudget& budget) {
  if (device != nullptr) mesh.Load(*device, path, kMeshLoadFlags, &budget);
}

}  // namespace

bool LoadScene(ViewerContext& context, int scene_id) {
  ViewerState& s = context.State;
  MainWindowParts& window = context.Window;
  // Each folder is listed once for the whole load, however many names the scene gets wrong.
  const os::ListingScope listings;
  const SceneFolder folder(os::GetCurrentDir(), scene_id);
  if (!os::FileExists(folder.Path("model.x"))) {
    window.StatusBar.Panels[3].Text = "Scene:NULL";
    return false;
  }
  // The editor shows the new scene's files before the viewer reads them; a failure here leaves the
  // scene record untouched, so the morph may go on.
  if (s.Debug && context.Editor) context.Editor->LoadAll.Execute();
  try {
    ReadSceneEnvironment(context.Environment, folder.BaseDir(), folder.Name());
  } catch (...) {
    s.MorphHalted = true;
    throw;
  }
  const SceneEnvironment& env = context.Environment;
  s.Pitch = env.Pitch;
  s.Yaw = env.Yaw;
  s.Dist = env.Dist;
  s.LookAt = {env.LX, env.LY, env.LZ};
  s.Active = false;
  window.Memo.Lines.clear();
  for (auto& entry : s.MotionObjects) {
    entry->Free();
    entry = std::make_unique<MyMotionOBJ>();
    entry->Clear();
  }
  // Everything the scene holds comes out of one budget, charged in load order: the background and its
  // textures, the model and its textures, the key shapes by number.
  // The old scene is let go of entirely before the new one is read, so that the two never hold memory
  // together: both meshes, and the device's copy of the last frame (kept to present an unchanged
  // picture again, it holds that frame's textures and buffers; a reset drops it).
  FreeMesh(s.BackgroundMesh);
  FreeMesh(s.ModelMesh);
  if (gfx::Device* device = s.GetDevice()) device->Reset(*s.GetPresentParams());
  formats::MemoryBudget budget;
  LoadMesh(*s.BackgroundMesh, s.GetDevice(), folder.Path("bg.x"), budget);
  LoadMesh(*s.ModelMesh, s.GetDevice(), folder.Path("model.x"), budget);
  // The key shapes after the model: their sizes are judged against its corners before anything is
  // read, so a pair that cannot fit costs no memory.
  const std::size_t model_corners = s.ModelMesh->Loaded ? s.ModelMesh->NumIndices : 0;
  for (int i = 0; i < s.MotionObjectCount; ++i) {
    MyMotionOBJ& entry = *s.MotionObjects[static_cast<size_t>(i)];
    std::string vdt_path;
    entry.Load(folder, i, model_corners, &vdt_path, &budget);
    if (entry.Loaded) window.Memo.Lines.push_back(os::DisplayPath(vdt_path));
  }
  if (std::string left_out = formats::LeftOutLine(budget, os::DisplayPath); !left_out.empty())
    window.Memo.Lines.push_back(std::move(left_out));
  window.Memo.Invalidate();
  s.ModelMesh->RecomputeNormals = true;
  MorphInputs morph = context.MorphContext();
  s.ModelMesh->StartMotion(morph);
  s.FpsBaseTime = context.TimeGetTime();
  s.MorphHalted = false;
  s.Active = true;
  UpdateCamera(context);
  window.StatusBar.Panels[3].Text = ui::Format("Scene:%d", scene_id);
  if (!s.ComputeNormals) s.ModelMesh->RecomputeNormals = false;
  return true;
}
