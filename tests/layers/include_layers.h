#pragma once
// The include directions between the folders of a source tree, checked against a table of allowed
// directions. Table lines: "folder: lower lower ..." (a folder may include itself, the folders named
// and everything those may include), "never folder: other ..." (a folder inside a layer that must not
// include another one of it), '#' starts a comment. A file belongs to the longest folder of the table
// its directory lies in.
#include <filesystem>
#include <string>
#include <vector>

namespace layers {

// One line per problem: an include in a direction the table does not allow, a folder the table does
// not name, a table that lets a folder reach itself, a table line that cannot be read. Nothing when
// the tree keeps to the table.
std::vector<std::string> CheckIncludes(const std::filesystem::path& source_root, const std::string& table_text);

}  // namespace layers
