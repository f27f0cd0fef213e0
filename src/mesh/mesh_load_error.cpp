#include "mesh/mesh_load_error.h"

#include "mesh/MyXOBJ.h"
#include "platform/ui/format.h"

std::string DescribeMeshLoadError(const MeshLoadError& error) {
  switch (error.Problem) {
    case MeshProblem::UnreadableFile:
      return error.FileError ? error.FileError->Message : "cannot be read";
    case MeshProblem::TooManyMaterials:
      return ui::Format("more than %zu materials", kMaxMeshMaterials);
    case MeshProblem::DoesNotFitDevice:
      return error.Detail;
  }
  return "cannot be loaded";
}
