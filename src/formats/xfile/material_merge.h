#pragma once
// Exporters often write one material per part, many of them the same: equal materials are merged so a
// model is not refused for a material count it does not really have.
#include "formats/xfile/xfile.h"

namespace xfile {

// Merges materials whose every field (bit for bit) and texture name are equal into the first of them,
// and renumbers the faces' materials to match. The order of the faces and of the remaining materials
// is kept. Face materials must be valid indices, as ReadXFile gives them.
void MergeEqualMaterials(XMesh& mesh);

}  // namespace xfile
