#pragma once
// Why a mesh could not be loaded, kept named up to whoever shows it (the viewer shows nothing: the
// mesh draws nothing; the tools print the reason).
#include <optional>
#include <string>

#include "formats/xfile/xfile.h"

enum class MeshProblem {
  UnreadableFile,     // the .x reader refused the file: FileError says why and where
  TooManyMaterials,   // more materials than a mesh may have
  DoesNotFitDevice,   // the device mesh refused the data: Detail says why
};

struct MeshLoadError {
  MeshProblem Problem;
  std::string File;                            // the path as the caller gave it
  std::optional<xfile::XFileError> FileError;  // UnreadableFile
  std::string Detail = {};                     // DoesNotFitDevice: the device's reason
};

// The reason in English with its place in the file where there is one: "line 3: expected '{'".
std::string DescribeMeshLoadError(const MeshLoadError& error);
