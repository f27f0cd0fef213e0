#pragma once
// Whole-file operations on resolved paths. Every path goes through ResolvePath first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// Files larger than this are refused by ReadWholeFile: every file the viewer reads is small, and a
// damaged or hostile one must not make it allocate without bound.
inline constexpr std::uint64_t kMaxReadBytes = 256ull * 1024 * 1024;

// True when the path names an existing regular file.
bool FileExists(std::string_view path);

// The file's length in bytes, or nothing when it is not a readable regular file.
std::optional<std::uint64_t> FileLength(std::string_view path);

// The file's bytes, or nothing when it cannot be opened or read, or is longer than limit.
std::optional<std::string> ReadWholeFile(std::string_view path, std::uint64_t limit = kMaxReadBytes);

// The first count bytes of the file, or nothing when it cannot be opened or read or is shorter: for
// formats whose reader knows how much it needs before it reads.
std::optional<std::string> ReadFileStart(std::string_view path, std::uint64_t count);
// The same into count bytes the caller holds (a large read need not be copied again); false when the
// file cannot be opened or read or is shorter.
bool ReadFileStartInto(std::string_view path, char* into, std::size_t count);
// The same in pieces of at most piece bytes, each handed to seen (its offset and length) as soon as it
// is in place, so that the caller can look at it while it is still in the cache.
bool ReadFileStartInto(std::string_view path, char* into, std::size_t count, std::size_t piece,
                       const std::function<void(std::size_t offset, std::size_t length)>& seen);

// Whether a write may go through a link in the file's own name.
enum class LastLink {
  kRefuse,  // a link there fails the write (one planted where a tool writes cannot redirect it)
  kFollow,  // the link's target is written, as the user asked for
};

// Writes the bytes to the file, creating or truncating it. False when that failed. For files a user
// names on the command line; files that go into scene folders are written with WriteInside
// (safe_write.h).
bool WriteWholeFile(std::string_view path, std::string_view bytes, LastLink link = LastLink::kRefuse);

// True when the path's last component is a symbolic link.
bool IsLink(std::string_view path);

}  // namespace os
