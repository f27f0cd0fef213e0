#pragma once
// Reads that stay inside one folder. A name in a stranger's folder or model may lead anywhere: up
// with "..", to an absolute path, through a link, or to a FIFO that never answers. These reads take
// only regular files that lie in the given folder after every link is resolved.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

enum class InsideRefusal {
  kNone,
  kMissing,     // nothing by that name (or a folder on the way is missing)
  kOutside,     // it exists, but leads outside the folder
  kNotRegular,  // a folder, FIFO, device or socket
  kTooLarge,    // longer than the limit
  kUnreadable,  // it could not be opened or read
};

struct InsideRead {
  std::optional<std::string> Bytes;
  InsideRefusal Refusal = InsideRefusal::kNone;
};

// Where the path leads, as a refusal: kNone when it is a regular file inside root (paths as
// ResolvePath takes them; an empty root stands for the current folder).
InsideRefusal CheckInside(std::string_view root, std::string_view path);

// The file's bytes when CheckInside allows it and it holds at most limit bytes. The file is opened
// without following a link in its own name and without waiting, and what was opened is checked
// again, so a name swapped in the meantime is refused too.
InsideRead ReadFileInside(std::string_view root, std::string_view path, std::uint64_t limit);

// While one is alive, the whole-file reads of file.h (ReadWholeFile, ReadFileStart, FileLength)
// take only files inside root: a scene's name that leads out of the start folder, by ".." or a
// link, reads as a missing file. An empty root lifts the confinement for the scope's life (for
// files the program itself names, such as its own pictures in tests). Scopes nest.
class ReadRootScope {
 public:
  explicit ReadRootScope(std::string root);
  ~ReadRootScope();
  ReadRootScope(const ReadRootScope&) = delete;
  ReadRootScope& operator=(const ReadRootScope&) = delete;

 private:
  std::string previous_;
};

// A file the user named: a model opened directly or given to korvel import, the recent-folders list.
// It is read wherever it lies, whatever folder reads are confined to at the time: the confinement is
// for names a scene or a model holds, and those never come here. Nothing when it cannot be read or
// holds more than limit bytes.
std::optional<std::string> ReadUserFile(std::string_view path, std::uint64_t limit);

// The root reads are confined to now (empty: none).
const std::string& ReadRoot();

// A word for the refusal, for messages ("lies outside the folder").
const char* InsideRefusalText(InsideRefusal refusal);

}  // namespace os
