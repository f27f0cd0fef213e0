#include "platform/os/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/os/path.h"
#include "platform/os/unix_fd.h"

namespace os {
namespace {

using unix_fd::Fd;

// The path with every link resolved, or nothing when some part of it does not exist.
std::optional<std::string> RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

bool IsInside(const std::string& real, const std::string& root_real) {
  if (root_real == "/") return true;
  return real == root_real || (real.size() > root_real.size() && real.compare(0, root_real.size(), root_real) == 0 &&
                               real[root_real.size()] == '/');
}

// The name as the system takes it, or nothing for one it cannot take (empty, or with a NUL byte).
std::optional<std::string> Native(std::string_view path) {
  std::string resolved = ResolvePath(path);
  if (resolved.empty() || resolved.find('\0') != std::string::npos) return std::nullopt;
  return resolved;
}

// The folder a target lies in, opened after its links were resolved and checked against the root,
// and the target's own name in it.
struct Place {
  Fd folder;
  std::string folder_path;
  std::string name;
};

// An empty root_real stands for the target's own folder.
std::optional<Place> PlaceInside(const std::string& root_real, std::string_view path) {
  const std::optional<std::string> native = Native(path);
  if (!native) return std::nullopt;
  std::string resolved = *native;
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  const std::size_t slash = resolved.rfind('/');
  Place place;
  place.name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : resolved.substr(0, slash));
  if (place.name.empty() || place.name == "." || place.name == "..") return std::nullopt;
  const std::optional<std::string> folder_real = RealPath(folder);
  if (!folder_real || !IsInside(*folder_real, root_real.empty() ? *folder_real : root_real)) return std::nullopt;
  place.folder = Fd(::open(folder_real->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!place.folder.ok()) return std::nullopt;
  place.folder_path = *folder_real;
  return place;
}

// A fresh name for a temporary file; unique within the process, and retried on a clash with others.
std::string TemporaryName(int attempt) {
  static unsigned counter = 0;
  ++counter;
  return ".korvel-" + std::to_string(::getpid()) + "-" + std::to_string(counter) + "-" + std::to_string(attempt);
}

}  // namespace

struct StagedWrites::Impl {
  struct Staged {
    Place place;
    std::string temporary;  // empty for a file rewritten in place
    Fd in_place;            // the file itself, when it is rewritten in place
    std::string bytes;      // what to write in place at Commit
  };
  std::string root_real;  // empty: each target's own folder
  bool refused = false;   // a root was given that does not exist
  std::vector<Staged> staged;

  void Discard() {
    for (Staged& s : staged)
      if (!s.temporary.empty()) ::unlinkat(s.place.folder.get(), s.temporary.c_str(), 0);
    staged.clear();
  }
};

StagedWrites::StagedWrites(std::string root) : impl_(std::make_unique<Impl>()) {
  if (root.empty()) return;
  const std::optional<std::string> native = Native(root);
  const std::optional<std::string> real = native ? RealPath(*native) : std::nullopt;
  impl_->refused = !real;
  if (real) impl_->root_real = *real;
}

StagedWrites::~StagedWrites() { impl_->Discard(); }

bool StagedWrites::Stage(std::string_view path, std::string_view bytes, WriteFallback fallback) {
  if (impl_->refused) return false;
  std::optional<Place> place = PlaceInside(impl_->root_real, path);
  if (!place) return false;
  const int dir = place->folder.get();

  // The target itself: a plain file or nothing; a link is never written through, not even one that
  // leads back inside.
  struct stat old {};
  const bool existed = ::fstatat(dir, place->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!existed && errno != ENOENT) return false;
  if (existed && !S_ISREG(old.st_mode)) return false;

  Impl::Staged staged;
  int made_errno = 0;
  for (int attempt = 0; attempt < 100 && !staged.in_place.ok() && staged.temporary.empty(); ++attempt) {
    std::string name = TemporaryName(attempt);
    Fd fd(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (!fd.ok()) {
      made_errno = errno;
      if (made_errno == EEXIST) continue;
      break;
    }
    bool ok = true;
    if (existed) {
      // Keep the owner where allowed (only root can give a file away), then the permission bits;
      // chown first, because it clears set-id bits.
      if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
        // Not the owner's to give: the file stays ours, which is what a plain write would give too.
      }
      ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    } else {
      ok = ::fchmod(fd.get(), 0666 & ~unix_fd::CurrentUmask()) == 0;
    }
    ok = ok && unix_fd::WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    if (!ok) {
      ::unlinkat(dir, name.c_str(), 0);
      return false;
    }
    staged.temporary = std::move(name);
  }

  if (staged.temporary.empty()) {
    // No temporary file beside it: an existing plain file with no other name may be rewritten where
    // it is (a second name could lie outside the root).
    const bool folder_refused = made_errno == EACCES || made_errno == EPERM || made_errno == EROFS;
    if (fallback != WriteFallback::kInPlace || !folder_refused || !existed || old.st_nlink != 1) return false;
    Fd fd(::openat(dir, place->name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat now {};
    if (!fd.ok() || ::fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != old.st_ino ||
        now.st_dev != old.st_dev || now.st_nlink != 1)
      return false;
    staged.in_place = std::move(fd);
    staged.bytes.assign(bytes);
  }
  staged.place = std::move(*place);
  impl_->staged.push_back(std::move(staged));
  return true;
}

bool StagedWrites::Commit() {
  bool ok = true;
  for (Impl::Staged& s : impl_->staged) {
    const int dir = s.place.folder.get();
    if (ok && !s.temporary.empty()) {
      ok = ::renameat(dir, s.temporary.c_str(), dir, s.place.name.c_str()) == 0;
      if (ok) {
        s.temporary.clear();
        // Make the rename itself durable; the data is already safe if this fails.
        static_cast<void>(::fsync(dir));
      }
    } else if (ok && s.in_place.ok()) {
      const int fd = s.in_place.get();
      ok = ::ftruncate(fd, 0) == 0 && unix_fd::WriteAll(fd, s.bytes) && ::fsync(fd) == 0;
      ok = s.in_place.Close() && ok;
    }
  }
  impl_->Discard();
  return ok;
}

bool WriteInside(std::string_view root, std::string_view path, std::string_view bytes, WriteFallback fallback) {
  StagedWrites writes{std::string(root)};
  return writes.Stage(path, bytes, fallback) && writes.Commit();
}

bool CreateFoldersInside(std::string_view root, std::string_view path) {
  const std::optional<std::string> root_native = Native(root);
  const std::optional<std::string> native = Native(path);
  if (!root_native || !native) return false;
  const std::optional<std::string> root_real = RealPath(*root_native);
  if (!root_real) return false;

  // The deepest part of the path that exists, and the names below it that are still to be made.
  std::string existing = *native;
  std::vector<std::string> missing;
  while (true) {
    while (existing.size() > 1 && existing.back() == '/') existing.pop_back();
    struct stat st {};
    if (::lstat(existing.c_str(), &st) == 0) break;
    if (errno != ENOENT) return false;
    const std::size_t slash = existing.rfind('/');
    std::string name = slash == std::string::npos ? existing : existing.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    missing.push_back(std::move(name));
    existing = slash == std::string::npos ? "." : (slash == 0 ? "/" : existing.substr(0, slash));
  }
  const std::optional<std::string> existing_real = RealPath(existing);
  if (!existing_real || !IsInside(*existing_real, *root_real)) return false;
  Fd folder(::open(existing_real->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return false;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdirat(folder.get(), it->c_str(), 0777) != 0 && errno != EEXIST) return false;
    Fd next(::openat(folder.get(), it->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.ok()) return false;
    folder = std::move(next);
  }
  return true;
}

}  // namespace os
