#include "tools/key_shape_export.h"

#include <optional>
#include <utility>
#include <variant>

#include "authoring/key_shape_bytes.h"
#include "environment/scene_folder.h"
#include "formats/memory_budget.h"
#include "formats/xfile/material_merge.h"
#include "formats/xfile/xfile.h"
#include "mesh/MyXOBJ.h"
#include "mesh/mesh_load_error.h"
#include "platform/os/codepage.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/safe_write.h"
#include "platform/ui/errors.h"
#include "platform/ui/format.h"

namespace {

// The model as the viewer's mesh loader takes it (equal materials merged, at most 100 of them, faces
// the device would hold), or why the loader refuses it.
std::variant<xfile::XMesh, MeshLoadError> ReadModel(const std::string& path) {
  formats::MemoryBudget budget;  // a model read on its own has a budget of its own, as in the viewer
  xfile::XFileResult read = xfile::LoadXFile(path, &budget);
  if (auto* failure = std::get_if<xfile::XFileError>(&read)) return MeshLoadError{MeshProblem::UnreadableFile, path, *failure};
  xfile::XMesh& mesh = std::get<xfile::XMesh>(read);
  xfile::MergeEqualMaterials(mesh);
  if (mesh.Materials.size() > kMaxMeshMaterials) return MeshLoadError{MeshProblem::TooManyMaterials, path, std::nullopt};
  return std::move(mesh);
}

// The name with its extension (after the last dot of the last component) replaced.
std::string WithExtension(const std::string& name, const char* extension) {
  const size_t separator = name.find_last_of("\\/:");
  const size_t dot = name.rfind('.');
  const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return (has_extension ? name.substr(0, dot) : name) + extension;
}

// Writes <model>.idt and <model>.vdt beside the model. Both are staged first and put in place
// together, so a failure never leaves a new .idt beside an old .vdt.
bool WritePair(const std::string& root, const std::string& model, const authoring::KeyShapeBytes& bytes, std::string* error) {
  const std::string idt = WithExtension(model, ".idt"), vdt = WithExtension(model, ".vdt");
  os::StagedWrites writes(root);
  const std::pair<const std::string*, const std::string*> files[] = {{&idt, &bytes.Indices}, {&vdt, &bytes.Positions}};
  for (const auto& [path, contents] : files) {
    if (!writes.Stage(*path, *contents)) {
      *error = ui::FileCreateError(os::DisplayPath(*path)).what();
      return false;
    }
  }
  if (!writes.Commit()) {
    *error = ui::FileCreateError(os::SystemToUtf8(os::NativePath(idt))).what();
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ExportKeyShapes(const std::string& base_dir, int scene_id, std::vector<std::string>* unreadable) {
  const SceneFolder folder(base_dir, scene_id);
  std::vector<std::string> lines;
  for (int i = 0; i < kKeyShapeModels; ++i) {
    const std::string path = folder.Path(ui::Format("%d.x", i));
    auto read = ReadModel(path);
    std::optional<authoring::KeyShapeBytes> bytes;
    if (const auto* mesh = std::get_if<xfile::XMesh>(&read)) {
      std::string refused;
      bytes = authoring::KeyShapeFileBytes(*mesh, &refused);
      if (!bytes) read = MeshLoadError{MeshProblem::DoesNotFitDevice, path, std::nullopt, refused};
    }
    if (const auto* failure = std::get_if<MeshLoadError>(&read)) {
      if (unreadable != nullptr && os::FileExists(path)) unreadable->push_back(ui::Format("%d.x: ", i) + DescribeMeshLoadError(*failure));
      continue;
    }
    std::string error;
    if (WritePair(base_dir, path, *bytes, &error)) {
      const std::size_t corners = bytes->Indices.size() / 2, vertices = bytes->Positions.size() / 12;
      lines.push_back(ui::Format("X No.%d[%zu/%zu]", i, corners, vertices));
    } else {
      lines.push_back(ui::Format("X No.%d: ", i) + error);
    }
  }
  return lines;
}
