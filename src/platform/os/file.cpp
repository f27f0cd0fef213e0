#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/os/path.h"
#include "platform/os/read_inside.h"
#include "platform/os/unix_fd.h"

namespace fs = std::filesystem;

namespace os {
namespace {

using unix_fd::Fd;
using unix_fd::WriteAll;

// Opens for reading without blocking on a FIFO or device, and only if it is a regular file.
int OpenRegularForRead(const std::string& path, struct stat* st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The resolved path, or nothing for a name the system cannot take (empty, or with a NUL byte that
// would silently cut it short).
std::optional<std::string> Resolved(std::string_view path) {
  std::string resolved = ResolvePath(path);
  if (resolved.empty() || resolved.find('\0') != std::string::npos) return std::nullopt;
  return resolved;
}

// Resolved, for a read: nothing as well for a name that leads out of the read root.
std::optional<std::string> ResolvedForRead(std::string_view path) {
  if (!ReadRoot().empty() && CheckInside(ReadRoot(), path) == InsideRefusal::kOutside) return std::nullopt;
  return Resolved(path);
}

}  // namespace

bool FileExists(std::string_view path) {
  const std::optional<std::string> resolved = Resolved(path);
  std::error_code ec;
  return resolved && fs::is_regular_file(*resolved, ec);
}

std::optional<std::uint64_t> FileLength(std::string_view path) {
  const std::optional<std::string> resolved = ResolvedForRead(path);
  if (!resolved) return std::nullopt;
  struct stat st {};
  Fd fd(OpenRegularForRead(*resolved, &st));
  if (!fd.ok() || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::string> ReadWholeFile(std::string_view path, std::uint64_t limit) {
  const std::optional<std::string> resolved = ResolvedForRead(path);
  if (!resolved) return std::nullopt;
  struct stat st {};
  Fd fd(OpenRegularForRead(*resolved, &st));
  if (!fd.ok() || st.st_size < 0) return std::nullopt;
  if (static_cast<std::uint64_t>(st.st_size) > limit) return std::nullopt;

  try {
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    // The file may grow while it is read: count what arrives, not what fstat said.
    char buffer[64 * 1024];
    while (true) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      if (n == 0) break;
      if (static_cast<std::uint64_t>(n) > limit - data.size()) return std::nullopt;
      data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
  } catch (const std::exception&) {  // a caller's limit larger than memory allows
    return std::nullopt;
  }
}

namespace {

// The file opened for reading its first count bytes; not ok when it cannot be, or is shorter.
Fd OpenForStart(std::string_view path, std::uint64_t count) {
  const std::optional<std::string> resolved = ResolvedForRead(path);
  if (!resolved) return Fd(-1);
  struct stat st {};
  Fd fd(OpenRegularForRead(*resolved, &st));
  if (!fd.ok() || st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) < count) return Fd(-1);
  return fd;
}

// Reads exactly count bytes; false on an error or when the file ends first (cut short since the fstat).
bool ReadExactly(const Fd& fd, char* into, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd.get(), into + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadFileStart(std::string_view path, std::uint64_t count) {
  const Fd fd = OpenForStart(path, count);
  if (!fd.ok()) return std::nullopt;
  try {
    std::string data(static_cast<std::size_t>(count), '\0');
    if (!ReadExactly(fd, data.data(), data.size())) return std::nullopt;
    return data;
  } catch (const std::exception&) {  // a count larger than memory allows
    return std::nullopt;
  }
}

bool ReadFileStartInto(std::string_view path, char* into, std::size_t count) {
  const Fd fd = OpenForStart(path, count);
  return fd.ok() && ReadExactly(fd, into, count);
}

bool ReadFileStartInto(std::string_view path, char* into, std::size_t count, std::size_t piece,
                       const std::function<void(std::size_t offset, std::size_t length)>& seen) {
  const Fd fd = OpenForStart(path, count);
  if (!fd.ok() || piece == 0) return false;
  for (std::size_t offset = 0; offset < count; offset += piece) {
    const std::size_t length = std::min(piece, count - offset);
    if (!ReadExactly(fd, into + offset, length)) return false;
    seen(offset, length);
  }
  return true;
}

bool WriteWholeFile(std::string_view path, std::string_view bytes, LastLink link) {
  const std::optional<std::string> resolved = Resolved(path);
  if (!resolved) return false;
  // Opened without waiting (a FIFO with no reader fails instead of hanging); only a regular file is
  // truncated.
  const int no_follow = link == LastLink::kRefuse ? O_NOFOLLOW : 0;
  Fd fd(::open(resolved->c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | no_follow, 0666));
  if (!fd.ok()) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return false;
  if (S_ISREG(st.st_mode)) {
    if (::ftruncate(fd.get(), 0) != 0) return false;
  } else if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
    return false;
  }
  // A pipe with a reader is written at its pace.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
  if (!WriteAll(fd.get(), bytes)) return false;
  return fd.Close();
}

bool IsLink(std::string_view path) {
  const std::optional<std::string> resolved = Resolved(path);
  struct stat st {};
  return resolved && ::lstat(resolved->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace os
