#pragma once
// Where a path really leads, for the functions of this layer that keep reads and writes inside a
// folder (not part of its interface: nothing outside platform/os includes this).
#include <optional>
#include <string>
#include <string_view>

namespace os::real_path {

// The path with every link resolved, or nothing when some part of it does not exist.
std::optional<std::string> RealPath(const std::string& path);

// Whether a resolved path is the resolved root or lies below it.
bool IsInside(const std::string& real, const std::string& root_real);

// The name as the system takes it (after ResolvePath), or nothing for one it cannot take (empty, or
// with a NUL byte).
std::optional<std::string> Native(std::string_view path);

}  // namespace os::real_path
