#pragma once
// The data objects of a .x body, read into one merged mesh. Internal to the .x reader.
#include <string_view>

#include "formats/xfile/xfile.h"

namespace xfile::detail {

// The body is what follows the 16-byte header (decompressed, for tzip and bzip). Throws Failure. The
// vertices and triangles are charged to the budget (when given) before they are stored.
XMesh ParseTextBody(std::string_view body, bool decompressed, formats::MemoryBudget* budget);
XMesh ParseBinaryBody(std::string_view body, bool doubles, bool decompressed, formats::MemoryBudget* budget);

}  // namespace xfile::detail
