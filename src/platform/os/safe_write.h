#pragma once
// Writes that stay inside one folder. Scene folders come from other people: a name in them may be a
// link to anywhere. Every write here resolves the target's folder, refuses it when it leads outside
// the given root folder, never follows a link in the file's own name, and replaces the file through
// a temporary file beside it, so nothing outside the root is ever created, changed or truncated.
#include <memory>
#include <string>
#include <string_view>

namespace os {

// What a write may do when no temporary file can be made beside the target (a read-only folder
// holding writable files).
enum class WriteFallback {
  kNone,     // fail
  kInPlace,  // rewrite the existing file where it is (only a plain file with a single name)
};

// A group of files written together: each Stage writes one file's bytes to a temporary file beside
// it; Commit puts them all in place, keeping each old file until the last is in place, and puts the
// old files back when any step fails. A group that is not committed (a Stage failed, or the group is
// destroyed first) removes its temporary files and leaves every target as it was.
class StagedWrites {
 public:
  // root: the folder that every target must lie in (itself or below it, after links are resolved);
  // empty: each target's own folder (only the link check of the file's own name applies).
  explicit StagedWrites(std::string root);
  ~StagedWrites();
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // False when the target is refused (outside the root, a link, not a plain file, a folder that does
  // not exist) or its bytes could not be written; nothing is then changed. Paths are as ResolvePath
  // takes them.
  bool Stage(std::string_view path, std::string_view bytes, WriteFallback fallback = WriteFallback::kNone);

  // Puts every staged file in place. False when one could not be: every target is then as it was.
  bool Commit();

  // The path, as staged, of the file whose step failed last (empty when none did).
  const std::string& Failed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One file written as a group of one.
bool WriteInside(std::string_view root, std::string_view path, std::string_view bytes,
                 WriteFallback fallback = WriteFallback::kNone);

// Creates the folder path and the missing folders above it, each inside root; a link on the way is
// refused. True when the folder exists afterwards.
bool CreateFoldersInside(std::string_view root, std::string_view path);

}  // namespace os
