#pragma once
// Paths as the viewer builds them ("\" between components, as scene files written on Windows expect)
// turned into paths this system can open.
#include <string>
#include <string_view>

namespace os {

// The path with "\" and "/" both read as separators, written with this system's separator, and
// repeated separators collapsed into one. Only the scene's part of the path is read so: a path that
// starts with the current directory (the start folder the viewer builds its paths on) keeps that
// folder's name byte for byte, whatever bytes it holds. The scene's part is code page 932 text: the
// second byte of a two-byte character is never a separator, even where it is "\".
std::string NativePath(std::string_view path);

// NativePath, and when that does not exist as written, each component of the scene's part looked up
// in turn as written, as the same name in UTF-8 (copies made on Linux rename files so), and then
// matched against the entries of its folder without regard to ASCII letter case ("DIR10\Model.X"
// opens "dir10/model.x"). When no match exists the NativePath form is returned.
std::string ResolvePath(std::string_view path);

// While one is alive, ResolvePath lists each folder at most once for its case-blind matches: a scene
// that names many missing files in a folder of many entries loads in time that grows with the scene,
// not with the folder. For a span in which the folders do not change (a scene's load). Scopes nest.
class ListingScope {
 public:
  ListingScope();
  ~ListingScope();
  ListingScope(const ListingScope&) = delete;
  ListingScope& operator=(const ListingScope&) = delete;
};

// NativePath for messages, in UTF-8: the start folder's name as this system holds it, the scene's
// part decoded from code page 932.
std::string DisplayPath(std::string_view path);

// Whether the two names are equal without regard to ASCII letter case.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The process's current directory, without a trailing separator (except for the root).
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view path);

}  // namespace os
