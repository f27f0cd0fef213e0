#include "import/scene_import.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "demo/output_files.h"
#include "demo/scene_settings.h"
#include "demo/scene_writer.h"
#include "import/gltf_model.h"
#include "import/import_motions.h"
#include "import/plain_backdrop.h"

namespace gltf {

namespace fs = std::filesystem;

namespace {

// The viewer's far plane lies 100 units from the eye.
constexpr float kFarthestView = 95.0f;

struct Bounds {
  gfx::Vec3 Min{0, 0, 0}, Max{0, 0, 0};
  gfx::Vec3 Centre() const { return (Min + Max) * 0.5f; }
  gfx::Vec3 Half() const { return (Max - Min) * 0.5f; }
};

Bounds BoundsOf(const xfile::XMesh& mesh) {
  Bounds b;
  if (mesh.Vertices.empty()) return b;
  const float* p = mesh.Vertices.front().Position;
  b.Min = b.Max = {p[0], p[1], p[2]};
  for (const xfile::XVertex& v : mesh.Vertices) {
    b.Min = {std::min(b.Min.x, v.Position[0]), std::min(b.Min.y, v.Position[1]), std::min(b.Min.z, v.Position[2])};
    b.Max = {std::max(b.Max.x, v.Position[0]), std::max(b.Max.y, v.Position[1]), std::max(b.Max.z, v.Position[2])};
  }
  return b;
}

// The vertex that lies farthest along the direction: a point on the model's surface.
gfx::Vec3 Extreme(const xfile::XMesh& mesh, gfx::Vec3 direction) {
  gfx::Vec3 best{0, 0, 0};
  float score = 0;
  bool first = true;
  for (const xfile::XVertex& v : mesh.Vertices) {
    const gfx::Vec3 p{v.Position[0], v.Position[1], v.Position[2]};
    const float s = gfx::Dot(p, direction);
    if (first || s > score) best = p, score = s, first = false;
  }
  return best;
}

// Names the images in the scene folder (prefix0.png, ...) and in the materials, as the viewer finds
// them from the folder it starts in.
void NameTextures(ImportedModel& model, const std::string& folder, const std::string& prefix,
                  std::vector<demo::NamedFile>& files) {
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

// The camera looks at the middle of the model from the front (the viewer's camera at yaw 0 looks
// along +z), a little from above, from where the whole model shows.
demo::CameraStart Framing(const Bounds& b) {
  const gfx::Vec3 half = b.Half();
  const float dist = demo::FitDistance(half.y, std::max(half.x, half.z)) + half.z;
  return {b.Centre(), 0.2f, 0.0f, std::clamp(dist, 0.5f, kFarthestView * 0.5f)};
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

}  // namespace

std::variant<ImportSummary, std::string> ImportScene(const ImportRequest& request, gfx::Device& device) {
  if (request.Scene < 0) return "the scene number must not be negative";
  auto read = ReadModel(request.Model, {});
  if (auto* error = std::get_if<std::string>(&read)) return *error;
  ImportedModel& model = std::get<ImportedModel>(read);
  std::optional<ImportedModel> background;
  if (!request.Background.empty()) {
    auto bg = ReadModel(request.Background, {.KeyShapes = false});
    if (auto* error = std::get_if<std::string>(&bg)) return *error;
    background = std::move(std::get<ImportedModel>(bg));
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
  summary.KeyShapes = model.KeyShapes.size() + 1;
  summary.Notes = model.Notes;

  demo::SceneFiles files;
  files.Id = request.Scene;
  NameTextures(model, folder, "tex", files.Textures);
  const Bounds bounds = BoundsOf(model.Mesh);
  const demo::CameraStart camera = Framing(bounds);
  if (background) {
    NameTextures(*background, folder, "bg", files.Textures);
    files.Background = std::move(background->Mesh);
  } else {
    const float radius = std::min(3.0f * camera.Dist, kFarthestView - camera.Dist);
    demo::Backdrop sky = PlainBackdrop(folder, bounds.Centre(), radius);
    files.Background = std::move(sky.Mesh);
    for (const demo::TextureFile& t : sky.Textures) files.Textures.push_back({t.File, demo::TextureFileBytes(t.File, t.Image)});
  }
  const gfx::Vec3 half = bounds.Half();
  if (std::max({half.x, half.y, half.z}) > kFarthestView * 0.25f)
    summary.Notes.push_back("the model is large for the viewer, which shows 100 units deep; scale it down when exporting");
  if (!Reachable(request.Scene))
    summary.Notes.push_back("the viewer reaches scenes 10-14, 20-24, ... 50-54 only (F1-F5, keypad 0-4)");

  const std::array<gfx::Vec3, 4> points = {Extreme(model.Mesh, {0, 1, 0}), Extreme(model.Mesh, {0, 0, -1}),
                                           Extreme(model.Mesh, {-1, 0, 0}), Extreme(model.Mesh, {1, 0, 0})};
  files.Environment = demo::EnvironmentText(points, camera);
  files.Motions = demo::MotionFileText(ImportedMotions(static_cast<int>(model.KeyShapes.size())), false);
  files.Select = demo::SelectFileText(ImportedSelectTable());
  files.KeyShapes = KeyShapeMeshes(model);
  files.Model = std::move(model.Mesh);

  std::string error;
  const auto work = MakeWorkFolder(root, request.Scene, &error);
  if (!work) return error;
  const bool written = demo::WriteSceneFiles(work->string(), files, device, &error) &&
                       MoveIntoPlace(*work / folder, target, *work, &error);
  fs::remove_all(*work, ec);
  if (!written) return error;
  return summary;
}

}  // namespace gltf
