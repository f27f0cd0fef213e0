#pragma once
// The INI-file functions: "[Section]" header lines and "key=value" lines, as Windows programs write them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/safe_write.h"

namespace os {

// Reads and writes one INI file. Section and key names match without regard to ASCII letter case;
// values and names are trimmed of blanks. A missing file, section or key reads as the default.
// The file is read once, at the first read, and kept (one object serves one load); every write reads
// it again and rewrites it at once. A file in UTF-16 (with its byte-order mark) is read as text and
// written back in UTF-16.
class IniFile {
 public:
  // Files longer than read_limit are not read (Status says so).
  explicit IniFile(std::string path, std::uint64_t read_limit = kMaxReadBytes);
  // The settings of a file already read: its bytes, judged as a file's would be. It names no file,
  // so writes to it fail.
  static IniFile FromBytes(std::string_view bytes, std::uint64_t read_limit = kMaxReadBytes);

  const std::string& FileName() const { return path_; }

  enum class Status {
    kMissing,      // no file (reads give the defaults; a write creates it)
    kRead,         // read
    kUnreadable,   // there, but not a readable file
    kTooLarge,     // longer than the read limit
    kUndecodable,  // UTF-16 whose text does not convert, or bytes with NULs and no byte-order mark
  };
  // What the first read found. Any status but kRead makes every read give its default.
  Status ReadStatus() const;

  // The value of the key in the section, or def when the file, section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;

  // Sets the key's value: replaces the value in its line and keeps every other line as it was; adds
  // the key at the end of its section, or the section at the end of the file, or creates the file.
  // False when the file cannot be written (it is then unchanged).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Sets several keys of one section, in order, as WriteString does, and writes the file once: the
  // file gets every value or, when one is refused or the write fails, none of them.
  // The file must lie inside root (links are not written through; an empty root stands for the
  // file's own folder); with WriteFallback::kInPlace it is rewritten where it is when its folder
  // takes no temporary file.
  bool WriteStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values,
                    std::string_view root = {}, WriteFallback fallback = WriteFallback::kNone);

  // The file's bytes as WriteStrings would write them, for a caller that writes them together with
  // other files; nothing when a value is refused or the file cannot be read.
  std::optional<std::string> WithStrings(std::string_view section,
                                         const std::vector<std::pair<std::string, std::string>>& values) const;

 private:
  struct Contents {
    Status status = Status::kMissing;
    std::string text;  // in the system code page
    bool utf16 = false, big_endian = false;
  };
  Contents ReadContents() const;
  static Contents ContentsOf(std::string bytes);
  const Contents& Cached() const;

  std::string path_;
  std::uint64_t read_limit_;
  mutable std::optional<Contents> cache_;
};

}  // namespace os
