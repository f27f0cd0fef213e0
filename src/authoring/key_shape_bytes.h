#pragma once
// A key shape's files made straight from its mesh, without a rendering device: the same bytes the
// viewer's key-shape export writes after loading the model.
#include <optional>
#include <string>

#include "formats/xfile/xfile.h"

namespace authoring {

struct KeyShapeBytes {
  std::string Indices;    // <i>.idt: three 16-bit vertex numbers a face, faces sorted by material
  std::string Positions;  // <i>.vdt: x, y, z of every vertex as 32-bit floats
};

// The files of the mesh as the viewer loads it (equal materials merged, faces sorted by material);
// nothing, with the reason in why, for a mesh the viewer would not load (no faces, more than 65,535
// vertices or 100 different materials, a face list that does not fit its vertices).
std::optional<KeyShapeBytes> KeyShapeFileBytes(const xfile::XMesh& mesh, std::string* why);

}  // namespace authoring
