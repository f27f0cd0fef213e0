/*
 * Keeps reads inside one folder. Check resolves root and path through ResolvePath and realpath,
 * then sorts the target into a refusal by whether it lies inside the resolved root and is a
 * regular file. ReadFileInside opens the resolved name and checks again by the path the process's
 * descriptor link names, so a swap between check and open is refused. A single process-wide root
 * string, swapped in and back by ReadRootScope, is what ReadRoot reports; ReadUserFile empties it
 * for one read.
 */
#include "platform/os/read_inside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/os/file.h"
#include "platform/os/real_path.h"
#include "platform/os/unix_fd.h"

namespace os {
namespace {

using real_path::IsInside;
using real_path::Native;
using real_path::RealPath;

struct Checked {
  // kMissing by default, so every early return from Check reports the name as missing.
  InsideRefusal refusal = InsideRefusal::kMissing;
  std::string real, root_real;
};

Checked Check(std::string_view root, std::string_view path) {
  Checked c;
  const std::optional<std::string> root_native = root.empty() ? std::optional<std::string>(".") : Native(root);
  const std::optional<std::string> native = Native(path);
  if (!root_native || !native) return c;
  const std::optional<std::string> root_real = RealPath(*root_native);
  const std::optional<std::string> real = RealPath(*native);
  if (!root_real || !real) {
    // A link that leads nowhere is still a link out of the folder when its target would lie outside;
    // either way nothing is read.
    return c;
  }
  c.root_real = *root_real;
  c.real = *real;
  struct stat st {};
  if (!IsInside(*real, *root_real)) {
    c.refusal = InsideRefusal::kOutside;
  } else if (::stat(real->c_str(), &st) != 0) {
    c.refusal = InsideRefusal::kUnreadable;
  } else {
    c.refusal = S_ISREG(st.st_mode) ? InsideRefusal::kNone : InsideRefusal::kNotRegular;
  }
  return c;
}

}  // namespace

InsideRefusal CheckInside(std::string_view root, std::string_view path) { return Check(root, path).refusal; }

InsideRead ReadFileInside(std::string_view root, std::string_view path, std::uint64_t limit) {
  InsideRead result;
  const Checked c = Check(root, path);
  result.Refusal = c.refusal;
  if (c.refusal != InsideRefusal::kNone) return result;
  result.Refusal = InsideRefusal::kUnreadable;
  // O_NOFOLLOW refuses a last component turned into a link since the check; O_NONBLOCK keeps a
  // FIFO swapped in from blocking the open.
  unix_fd::Fd fd(::open(c.real.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.ok()) return result;
  // What was opened, by its own path: a folder on the way swapped for a link since the check shows
  // up here.
  char opened[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd.get());
  // readlink writes no terminator; the length n bounds the string, and n <= 0 leaves it empty and
  // refused below.
  const ssize_t n = ::readlink(link.c_str(), opened, sizeof opened - 1);
  const std::string opened_path(opened, n > 0 ? static_cast<std::size_t>(n) : 0);
  // The root itself is refused too: only something strictly below it may be read.
  if (n <= 0 || opened_path == c.root_real || !IsInside(opened_path, c.root_real)) {
    result.Refusal = InsideRefusal::kOutside;
    return result;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return result;
  if (!S_ISREG(st.st_mode)) {
    result.Refusal = InsideRefusal::kNotRegular;
    return result;
  }
  // The size is checked before reading, and PReadAll is bounded by limit again in case the file
  // grew.
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    result.Refusal = InsideRefusal::kTooLarge;
    return result;
  }
  std::string bytes;
  if (!unix_fd::PReadAll(fd.get(), &bytes, static_cast<std::size_t>(limit))) {
    return result;  // unreadable, or it grew past the limit since fstat
  }
  result.Bytes = std::move(bytes);
  result.Refusal = InsideRefusal::kNone;
  return result;
}

namespace {

std::string& CurrentReadRoot() {
  static std::string root;
  return root;
}

}  // namespace

// The old root moves into previous_ and the destructor moves it back, so scopes must end in the
// reverse order of their creation.
ReadRootScope::ReadRootScope(std::string root) : previous_(std::move(CurrentReadRoot())) {
  CurrentReadRoot() = std::move(root);
}

ReadRootScope::~ReadRootScope() { CurrentReadRoot() = std::move(previous_); }

const std::string& ReadRoot() { return CurrentReadRoot(); }

std::optional<std::string> ReadUserFile(std::string_view path, std::uint64_t limit) {
  // The empty root lifts confinement only until this call returns.
  const ReadRootScope unconfined("");
  return ReadWholeFile(path, limit);
}

const char* InsideRefusalText(InsideRefusal refusal) {
  switch (refusal) {
    case InsideRefusal::kNone: return "readable";
    case InsideRefusal::kMissing: return "missing";
    case InsideRefusal::kOutside: return "outside the folder";
    case InsideRefusal::kNotRegular: return "not a regular file";
    case InsideRefusal::kTooLarge: return "too large";
    case InsideRefusal::kUnreadable: return "unreadable";
  }
  // Reached only for a value outside the enumerators.
  return "unreadable";
}

}  // namespace os
