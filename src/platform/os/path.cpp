#include "platform/os/path.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/os/codepage.h"
#include "platform/os/file_extension.h"

namespace fs = std::filesystem;

namespace os {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when something (a dangling link included) exists under that name.
bool NameExists(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  return !ec && st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
}

std::string AsciiLowered(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// A folder's entries by their ASCII-lowered names, each with the smallest entry of that name.
using Listing = std::unordered_map<std::string, std::string>;

Listing ListFolder(const std::string& folder) {
  Listing listing;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
  if (ec) return listing;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    std::string& best = listing[AsciiLowered(entry)];
    if (best.empty() || entry < best) best = std::move(entry);
  }
  return listing;
}

// The listings kept while a ListingScope is alive, by folder.
struct ListingCache {
  int scopes = 0;
  std::unordered_map<std::string, Listing> folders;
};

ListingCache& Cache() {
  static ListingCache cache;
  return cache;
}

// The entry of the folder whose name equals name without regard to ASCII case; the smallest such
// name when there are several, so the answer does not depend on the order the folder lists them in.
std::optional<std::string> FindCaseBlind(const std::string& folder, std::string_view name) {
  ListingCache& cache = Cache();
  Listing uncached;
  const Listing* listing = &uncached;
  if (cache.scopes > 0) {
    auto found = cache.folders.find(folder);
    if (found == cache.folders.end()) found = cache.folders.emplace(folder, ListFolder(folder)).first;
    listing = &found->second;
  } else {
    uncached = ListFolder(folder);
  }
  const auto match = listing->find(AsciiLowered(name));
  if (match == listing->end()) return std::nullopt;
  return match->second;
}

// How long the part of path is that names the current directory: the whole directory followed by a
// separator or the end of the path; 0 when the path does not start with it.
std::size_t StartFolderLength(std::string_view path) {
  const std::string cwd = GetCurrentDir();
  if (cwd.empty() || cwd == "/" || path.substr(0, cwd.size()) != cwd) return 0;
  if (path.size() == cwd.size() || path[cwd.size()] == '\\' || path[cwd.size()] == '/') return cwd.size();
  return 0;
}

bool IsSystemTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Appends the scene's part of a path to out with its separators turned into this system's.
void AppendScenePart(std::string& out, std::string_view part) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (IsSystemLeadByte(static_cast<unsigned char>(c)) && i + 1 < part.size() &&
        IsSystemTrailByte(static_cast<unsigned char>(part[i + 1]))) {
      out.push_back(c);
      out.push_back(part[++i]);
    } else if (c == '\\' || c == '/') {
      if (out.empty() || out.back() != '/') out.push_back('/');
    } else {
      out.push_back(c);
    }
  }
}

// The entry of folder that stands for a component of the scene's part: the name as written, the
// same name in UTF-8, then a case-blind match of either.
std::optional<std::string> FindComponent(const std::string& folder, std::string_view part) {
  std::vector<std::string> names{std::string(part)};
  if (std::optional<std::string> utf8 = SystemToUtf8Exact(part); utf8 && *utf8 != part) names.push_back(*utf8);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : names)
    if (NameExists(prefix + name)) return name;
  for (const std::string& name : names)
    if (std::optional<std::string> match = FindCaseBlind(folder, name)) return match;
  return std::nullopt;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool HasExtensionIgnoringCase(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() && EqualsIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
}

std::string NativePath(std::string_view path) {
  const std::size_t start = StartFolderLength(path);
  std::string out(path.substr(0, start));
  out.reserve(path.size());
  AppendScenePart(out, path.substr(start));
  return out;
}

std::string DisplayPath(std::string_view path) {
  const std::size_t start = StartFolderLength(path);
  std::string scene_part;
  AppendScenePart(scene_part, path.substr(start));
  return FileNameToUtf8(path.substr(0, start)) + SystemToUtf8(scene_part);
}

ListingScope::ListingScope() { ++Cache().scopes; }

ListingScope::~ListingScope() {
  if (--Cache().scopes == 0) Cache().folders.clear();
}

std::string ResolvePath(std::string_view path) {
  const std::string native = NativePath(path);
  // A name with a NUL byte names no file (the system would see only the part before it).
  if (native.empty() || native.find('\0') != std::string::npos || NameExists(native)) return native;

  // Split into components; a leading "/" gives an empty first component, a trailing one an empty last.
  std::vector<std::string_view> parts;
  const std::string_view view(native);
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = view.find('/', start);
    if (slash == std::string_view::npos) {
      parts.push_back(view.substr(start));
      break;
    }
    parts.push_back(view.substr(start, slash - start));
    start = slash + 1;
  }

  const bool absolute = native.front() == '/';
  std::string result = absolute ? "/" : "";
  std::size_t i = absolute ? 1 : 0;
  bool lost = false;  // once a component has no match, the rest is kept as written
  for (; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const std::string folder = result;
    if (!result.empty() && result.back() != '/') result.push_back('/');
    if (lost || part.empty() || part == "." || part == "..") {
      result.append(part);
      continue;
    }
    if (std::optional<std::string> match = FindComponent(folder, part)) {
      result.append(*match);
    } else {
      result.append(part);
      lost = true;
    }
  }
  return result;
}

std::string GetCurrentDir() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return ".";
  std::string s = cwd.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool SetCurrentDir(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  if (resolved.empty() || resolved.find('\0') != std::string::npos) return false;
  std::error_code ec;
  fs::current_path(resolved, ec);
  return !ec;
}

}  // namespace os
