/*
 * Turns a mesh load error into its English reason, choosing the text by the kind of problem and
 * falling back to a general phrase.
 */
#include "mesh/mesh_load_error.h"

#include "mesh/MyXOBJ.h"
#include "platform/ui/format.h"

std::string DescribeMeshLoadError(const MeshLoadError& error) {
  switch (error.Problem) {
    case MeshProblem::UnreadableFile: {
      if (!error.FileError) return "cannot be read";
      // Only this copy's file name is cleared, so the reason keeps its place within the file.
      formats::FileError within = error.FileError->Detail;  // whoever shows the reason names the file
      within.File.clear();
      return formats::Describe(within);
    }
    case MeshProblem::TooManyMaterials:
      return ui::Format("more than %zu different materials", kMaxMeshMaterials);
    case MeshProblem::DoesNotFitDevice:
      return error.Detail;
  }
  return "cannot be loaded";
}
