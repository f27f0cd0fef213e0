#include "import/scene_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "authoring/output_files.h"
#include "authoring/scene_files.h"
#include "authoring/scene_settings.h"
#include "authoring/sys_folder.h"
#include "import/animation_motions.h"
#include "import/gltf_model.h"
#include "import/import_motions.h"
#include "import/plain_backdrop.h"
#include "import/scene_framing.h"
#include "import/still_model_shapes.h"
#include "import/x_model.h"

namespace gltf {

namespace fs = std::filesystem;

namespace {

// Motions 0 and 1 are the idles; the model's own animations take motions 2 to 10.
constexpr std::size_t kFirstAnimatedMotion = 2, kAnimatedMotions = 9;

// The viewer's far plane lies 100 units from the eye.
constexpr float kFarthestView = 95.0f;

// Names the images in the scene folder (prefix0.png, ...) and in the materials, as the viewer finds
// them from the folder it starts in.
void NameTextures(ImportedModel& model, const std::string& folder, const std::string& prefix,
                  std::vector<authoring::NamedFile>& files) {
  for (std::size_t i = 0; i < model.Images.size(); ++i)
    files.push_back({prefix + std::to_string(i) + model.Images[i].Extension, std::move(model.Images[i].Bytes)});
  const std::size_t first = files.size() - model.Images.size();
  for (std::size_t m = 0; m < model.Mesh.Materials.size(); ++m)
    if (model.MaterialImage[m] >= 0)
      model.Mesh.Materials[m].TextureFileName = folder + "\\" + files[first + static_cast<std::size_t>(model.MaterialImage[m])].Name;
}

std::vector<xfile::XMesh> KeyShapeMeshes(const ImportedModel& model) {
  std::vector<xfile::XMesh> shapes = {model.Mesh};
  for (const std::vector<gfx::Vec3>& positions : model.KeyShapes) {
    xfile::XMesh shape = model.Mesh;
    for (std::size_t v = 0; v < positions.size() && v < shape.Vertices.size(); ++v) {
      shape.Vertices[v].Position[0] = positions[v].x;
      shape.Vertices[v].Position[1] = positions[v].y;
      shape.Vertices[v].Position[2] = positions[v].z;
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

std::vector<gfx::Vec3> Positions(const xfile::XMesh& mesh) {
  std::vector<gfx::Vec3> out;
  out.reserve(mesh.Vertices.size());
  for (const xfile::XVertex& v : mesh.Vertices) out.push_back({v.Position[0], v.Position[1], v.Position[2]});
  return out;
}

bool Finite(const xfile::XMesh& mesh) {
  return std::all_of(mesh.Vertices.begin(), mesh.Vertices.end(), [](const xfile::XVertex& v) {
    return std::isfinite(v.Position[0]) && std::isfinite(v.Position[1]) && std::isfinite(v.Position[2]);
  });
}

void ScaleMesh(xfile::XMesh& mesh, float scale) {
  for (xfile::XVertex& v : mesh.Vertices)
    for (float& c : v.Position) c *= scale;
}

std::string FactorText(double factor) {
  std::ostringstream text;
  text.precision(9);
  text << factor;
  return text.str();
}

// The control points: the top, front, left and right of the model as the camera sees it, and, for points 1 to 3 when the
// model brings key shapes of its own, the middle of what grabbing the point moves.
std::array<PointWish, 4> ControlPointWishes(const std::vector<gfx::Vec3>& base, const ImportedModel& model, bool own_shapes,
                                            const std::vector<authoring::MotionEntry>& motions, const authoring::SelectTable& table,
                                            const authoring::CameraStart& camera) {
  std::array<PointWish, 4> wishes = ExtremeWishes(camera);
  if (!own_shapes) return wishes;
  for (int p = 1; p <= 3; ++p) {
    std::vector<const std::vector<gfx::Vec3>*> moved;
    for (int k : PointKeyShapes(motions, table, p))
      if (static_cast<std::size_t>(k) <= model.KeyShapes.size()) moved.push_back(&model.KeyShapes[static_cast<std::size_t>(k) - 1]);
    wishes[static_cast<std::size_t>(p)].Near = MovedCentre(base, moved);
  }
  return wishes;
}

// The shared art and develop.txt, as korvel demo writes them, for a root that has no sys folder yet:
// without them the viewer shows white squares and hides the Option menu.
bool CompleteStartFolder(const fs::path& root, std::vector<std::string>& notes, std::string* error) {
  std::error_code ec;
  if (fs::symlink_status(root / "sys", ec).type() != fs::file_type::not_found) return true;
  if (!authoring::WriteSysFolder(root.string(), error)) return false;
  if (fs::symlink_status(root / "develop.txt", ec).type() == fs::file_type::not_found &&
      !authoring::WriteOutputFile(root.string(), (root / "develop.txt").string(), "", error))
    return false;
  notes.push_back("wrote the shared art (sys) and develop.txt into " + root.string());
  return true;
}

// bg.x: the background model, or a plain sky around the model's middle.
void AddBackground(authoring::SceneFiles& files, std::optional<ImportedModel>& background, const std::string& folder, gfx::Vec3 centre,
                   float camera_distance) {
  if (background) {
    NameTextures(*background, folder, "bg", files.Textures);
    files.Background = std::move(background->Mesh);
    return;
  }
  const float radius = std::min(3.0f * camera_distance, kFarthestView - camera_distance);
  authoring::Backdrop sky = PlainBackdrop(folder, centre, radius);
  files.Background = std::move(sky.Mesh);
  for (const authoring::TextureFile& t : sky.Textures) files.Textures.push_back({t.File, authoring::TextureFileBytes(t.File, t.Image)});
}

// A scene number the viewer reaches: F1 to F5 choose the tens, keypad 0 to 4 the units.
bool Reachable(int scene) { return scene / 10 >= 1 && scene / 10 <= 5 && scene % 10 <= 4; }

// A new, empty folder inside root for the scene being written.
std::optional<fs::path> MakeWorkFolder(const fs::path& root, int scene, std::string* error) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path work = root / (".import-dir" + std::to_string(scene) + "-" + std::to_string(random() % 1000000));
    std::error_code ec;
    if (fs::create_directory(work, ec)) return work;
    if (ec) {
      *error = "cannot create a folder in " + root.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  *error = "cannot create a working folder in " + root.string();
  return std::nullopt;
}

// Renames the written scene into place; an existing one (folder, file or symbolic link, which is
// moved as a link, never followed) goes into the work folder first and is removed with it.
bool MoveIntoPlace(const fs::path& written, const fs::path& target, const fs::path& work, std::string* error) {
  std::error_code ec;
  const bool replace = fs::symlink_status(target, ec).type() != fs::file_type::not_found;
  const fs::path old = work / "replaced";
  if (replace) {
    fs::rename(target, old, ec);
    if (ec) {
      *error = "cannot replace " + target.string() + ": " + ec.message();
      return false;
    }
  }
  fs::rename(written, target, ec);
  if (ec) {
    *error = "cannot move the scene to " + target.string() + ": " + ec.message();
    std::error_code back;
    if (replace) fs::rename(old, target, back);
    return false;
  }
  return true;
}

// The scene, made for a model that brings none of its own: scaled to fit the picture, key shapes
// where it has none, motions from its animations and the rest generated, a camera and control
// points that frame it.
authoring::SceneFiles MadeScene(ImportedModel& model, std::optional<ImportedModel>& background, const std::string& folder, int scene,
                           ImportSummary& summary) {
  // The file's default weights make the rest shape; its animations of the weights become the
  // lively motions (2 and up), with key shapes added for the poses that need them.
  ApplyDefaultWeights(model);
  const int targets = static_cast<int>(model.KeyShapes.size());
  AnimationMotions animated = MotionsFromAnimations(model, kAnimatedMotions);
  summary.Notes = model.Notes;
  summary.Notes.insert(summary.Notes.end(), animated.Notes.begin(), animated.Notes.end());

  // A model without key shapes of its own gets three, so that it moves and reacts; they are made on
  // the model brought to the picture's size first, where their bends cannot overflow.
  const bool own_shapes = !model.KeyShapes.empty();
  double factor = 1.0;
  if (!own_shapes) {
    factor = FitScale(BoundsOf({Positions(model.Mesh)}));
    ScaleMesh(model.Mesh, static_cast<float>(factor));
    model.KeyShapes = StillModelShapes(Positions(model.Mesh));
    summary.Notes.push_back("the model has no morph targets: key shapes 1 to 3 are a breath and a lean to each side");
  }
  summary.KeyShapes = model.KeyShapes.size() + 1;

  // One factor for the model, its key shapes and its background, so that all of it shows.
  std::vector<std::vector<gfx::Vec3>> shapes = {Positions(model.Mesh)};
  shapes.insert(shapes.end(), model.KeyShapes.begin(), model.KeyShapes.end());
  const double fit = FitScale(BoundsOf(shapes));
  const auto scale = static_cast<float>(fit);
  factor *= fit;
  summary.Scale = factor;
  ScaleMesh(model.Mesh, scale);
  for (std::vector<gfx::Vec3>& shape : model.KeyShapes)
    for (gfx::Vec3& p : shape) p = p * scale;
  for (std::vector<gfx::Vec3>& shape : shapes)
    for (gfx::Vec3& p : shape) p = p * scale;
  if (background) ScaleMesh(background->Mesh, static_cast<float>(factor));
  summary.Notes.push_back("scaled by " + FactorText(factor) + " to fit the viewer's picture");

  authoring::SceneFiles files;
  files.Id = scene;
  NameTextures(model, folder, "tex", files.Textures);
  const Bounds bounds = BoundsOf(shapes);
  const authoring::CameraStart camera = FrameBounds(bounds);
  AddBackground(files, background, folder, bounds.Centre(), camera.Dist);

  std::vector<authoring::MotionEntry> motions = ImportedMotions(own_shapes ? targets : static_cast<int>(model.KeyShapes.size()));
  for (std::size_t i = 0; i < animated.Motions.size(); ++i) motions[kFirstAnimatedMotion + i] = std::move(animated.Motions[i]);
  if (!animated.Motions.empty())
    summary.Notes.push_back(std::to_string(animated.Motions.size()) + " of the model's animations became motions " + std::to_string(kFirstAnimatedMotion) +
                            " to " + std::to_string(kFirstAnimatedMotion + animated.Motions.size() - 1));
  const authoring::SelectTable table = ImportedSelectTable();
  const auto wishes = ControlPointWishes(shapes.front(), model, own_shapes, motions, table, camera);
  summary.ControlPoints = ChooseControlPoints(SurfacePoints(model.Mesh), wishes, camera);
  files.Environment = authoring::EnvironmentText(summary.ControlPoints, camera);
  files.Motions = authoring::MotionFileText(motions, false);
  files.Select = authoring::SelectFileText(table);
  files.KeyShapes = KeyShapeMeshes(model);
  files.Model = std::move(model.Mesh);
  return files;
}

// The scene a file of korvel export-glb keeps, as it was: morph target i is key shape i, and the
// settings and motion files are its own; nothing is scaled or generated.
authoring::SceneFiles KeptScene(ImportedModel& model, std::optional<ImportedModel>& background, const std::string& folder, int scene,
                           ImportSummary& summary) {
  summary.Notes = model.Notes;
  summary.Notes.push_back("a scene written by korvel export-glb: its key shapes, motions, control points and camera are taken as they are");
  authoring::SceneFiles files;
  files.Id = scene;
  NameTextures(model, folder, "tex", files.Textures);
  const Bounds bounds = BoundsOf({Positions(model.Mesh)});
  AddBackground(files, background, folder, bounds.Centre(), kStartDistance);
  files.Environment = std::move(model.Scene->Environment);
  files.Motions = std::move(model.Scene->Motions);
  files.Select = std::move(model.Scene->Select);
  std::vector<xfile::XMesh> shapes = KeyShapeMeshes(model);
  if (shapes.size() > 1) shapes.erase(shapes.begin());  // the targets hold key shape 0 too
  files.KeyShapes = std::move(shapes);
  summary.KeyShapes = files.KeyShapes.size();
  files.Model = std::move(model.Mesh);
  return files;
}

std::variant<ImportedModel, std::string> ReadAnyModel(const std::string& path, const ReadOptions& options) {
  return LooksLikeXFile(path) ? ReadXModel(path) : ReadModel(path, options);
}

}  // namespace

std::variant<ImportSummary, std::string> ImportScene(const ImportRequest& request) {
  if (request.Scene < 0) return "the scene number must not be negative";
  auto read = ReadAnyModel(request.Model, {});
  if (auto* error = std::get_if<std::string>(&read)) return *error;
  // A file korvel export-glb wrote holds the model and its background as nodes of their own.
  const bool kept = std::get<ImportedModel>(read).Scene.has_value();
  if (kept) {
    read = ReadModel(request.Model, {.KeyShapes = true, .Node = "model"});
    if (auto* error = std::get_if<std::string>(&read)) return *error;
  }
  ImportedModel& model = std::get<ImportedModel>(read);
  if (kept && !model.Scene) return request.Model + ": its scene could not be read again";
  std::optional<ImportedModel> background;
  if (!request.Background.empty() || kept) {
    auto bg = request.Background.empty() ? ReadModel(request.Model, {.KeyShapes = false, .Node = "background"})
                                         : ReadAnyModel(request.Background, {.KeyShapes = false, .Node = ""});
    if (auto* error = std::get_if<std::string>(&bg)) {
      if (!request.Background.empty()) return *error;
    } else {
      background = std::move(std::get<ImportedModel>(bg));
    }
  }

  const std::string folder = "dir" + std::to_string(request.Scene);
  const fs::path root(request.Root);
  const fs::path target = root / folder;
  std::error_code ec;
  if (fs::symlink_status(target, ec).type() != fs::file_type::not_found && !request.Force)
    return target.string() + " already exists; --force replaces it";
  fs::create_directories(root, ec);
  if (ec || !fs::is_directory(root, ec)) return "cannot use " + root.string() + " as the scene root";

  ImportSummary summary;
  summary.Folder = target.string();
  summary.Vertices = model.Mesh.Vertices.size();
  summary.Faces = model.Mesh.Indices.size() / 3;
  summary.Materials = model.Mesh.Materials.size();
  summary.Textures = model.Images.size();
  authoring::SceneFiles files = kept ? KeptScene(model, background, folder, request.Scene, summary)
                                : MadeScene(model, background, folder, request.Scene, summary);
  if (!Reachable(request.Scene))
    summary.Notes.push_back("the viewer reaches scenes 10-14, 20-24, ... 50-54 only (F1-F5, keypad 0-4)");

  if (!Finite(files.Model) || !Finite(files.Background) || !std::all_of(files.KeyShapes.begin(), files.KeyShapes.end(), Finite))
    return request.Model + ": its positions are out of the range the viewer can hold";

  std::string error;
  const auto work = MakeWorkFolder(root, request.Scene, &error);
  if (!work) return error;
  const bool written = authoring::WriteSceneFiles(work->string(), files, &error) &&
                       MoveIntoPlace(*work / folder, target, *work, &error);
  fs::remove_all(*work, ec);
  if (!written || !CompleteStartFolder(root, summary.Notes, &error)) return error;
  return summary;
}

}  // namespace gltf
