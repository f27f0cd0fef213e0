#pragma once
// A list of text lines as the window system's string list keeps them: loaded from a file with CR LF,
// LF or CR line ends, saved with CR LF after every line. Lines are the file's bytes (system code page).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/safe_write.h"

namespace ui {

class StringList {
 public:
  StringList() = default;
  explicit StringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // Splits text into lines; a final line break does not start another line. Past max_lines lines
  // the text is not split: the bytes after the last kept line's break are kept whole as Rest().
  void SetText(std::string_view text, int max_lines = kAllLines);
  // CR LF after every line, the last included, then Rest() as it is.
  std::string Text() const;

  // FileOpenError when the file cannot be read or is longer than limit bytes. A UTF-8 byte-order mark
  // before the first line is not part of its text. max_lines as for SetText.
  void LoadFromFile(std::string_view path, std::uint64_t limit = os::kMaxReadBytes, int max_lines = kAllLines);
  // FileCreateError when it cannot be written; the file is replaced whole or not at all. The file
  // must lie inside root, as os::WriteInside checks.
  void SaveToFile(std::string_view path, std::string_view root = {},
                  os::WriteFallback fallback = os::WriteFallback::kNone) const;

  int Count() const { return static_cast<int>(lines_.size()); }
  // ListIndexError for an index outside 0 .. Count() - 1.
  const std::string& Get(int index) const;
  void Put(int index, std::string line);
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() {
    lines_.clear();
    rest_.clear();
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  // What follows the first max_lines lines of the text they were loaded from.
  const std::string& Rest() const { return rest_; }
  void SetRest(std::string rest) { rest_ = std::move(rest); }

  static constexpr int kAllLines = 0x7FFFFFFF;

 private:
  std::vector<std::string> lines_;
  std::string rest_;
};

}  // namespace ui
