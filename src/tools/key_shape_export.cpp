#include "tools/key_shape_export.h"

#include <memory>

#include "environment/scene_folder.h"
#include "mesh/MyXOBJ.h"
#include "platform/os/file.h"
#include "platform/ui/format.h"

std::vector<std::string> ExportKeyShapes(gfx::Device& device, const std::string& base_dir, int scene_id,
                                         std::vector<std::string>* unreadable) {
  const SceneFolder folder(base_dir, scene_id);
  std::vector<std::string> lines;
  for (int i = 0; i < kKeyShapeModels; ++i) {
    const std::string path = folder.Path(ui::Format("%d.x", i));
    auto mesh = std::make_unique<MyXOBJ>();
    mesh->Init();
    if (mesh->Load(device, path, kMeshLoadFlags)) {
      std::string error;
      if (mesh->WriteKeyShapeFiles(base_dir, &error)) {
        lines.push_back(ui::Format("X No.%d[%u/%u]", i, mesh->NumIndices, mesh->NumVertices));
      } else {
        lines.push_back(ui::Format("X No.%d: ", i) + error);
      }
    } else if (unreadable != nullptr && os::FileExists(path)) {
      unreadable->push_back(ui::Format("%d.x: ", i) + DescribeMeshLoadError(*mesh->LoadError));
    }
    mesh->Free();
  }
  return lines;
}
