#include "platform/os/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/os/path.h"
#include "platform/os/real_path.h"
#include "platform/os/unix_fd.h"
#include "platform/os/write_faults.h"

namespace os {
namespace {

using unix_fd::Fd;

using real_path::IsInside;
using real_path::Native;
using real_path::RealPath;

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

// Old contents kept in memory for an in-place rewrite are bounded: a larger file is not rewritten
// in place (scene files are far smaller).
constexpr std::size_t kMaxInPlaceBytes = 16u * 1024 * 1024;

// One file of a group, from Stage to Commit.
struct Staged {
  Place place;
  std::string target;     // the path as staged
  std::string temporary;  // the new file beside the target, until it is put in place
  std::string backup;     // the old file under a temporary name, once the new one is in place
  bool created = false;   // the target did not exist before and now does
  Fd in_place;            // the file itself, when it is rewritten in place
  std::string bytes;      // what to write in place at Commit
  std::string old_bytes;  // what it held before
  bool rewritten = false;
};

}  // namespace

struct StagedWrites::Impl {
  std::string root_real;  // empty: each target's own folder
  bool refused = false;   // a root was given that does not exist
  std::vector<Staged> staged;
  std::string failed;

  // Removes the temporary files (new ones not put in place, and the old ones kept for a return).
  void Discard() {
    for (Staged& s : staged) {
      const int dir = s.place.folder.get();
      if (!s.temporary.empty()) ::unlinkat(dir, s.temporary.c_str(), 0);
      if (!s.backup.empty()) ::unlinkat(dir, s.backup.c_str(), 0);
    }
    staged.clear();
  }
};

namespace {

// Writes the bytes to a fresh temporary file beside the target, with the old file's owner and
// permissions (or those of a new file). Nothing is left behind on failure.
std::optional<std::string> WriteTemporary(int dir, const struct stat* old, std::string_view target,
                                          std::string_view bytes, int* made_errno) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(attempt);
    Fd fd(WriteStepAllowed(WriteStep::kCreate, target)
              ? ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600)
              : -1);
    if (!fd.ok()) {
      *made_errno = errno;
      if (*made_errno == EEXIST) continue;
      return std::nullopt;
    }
    bool ok = true;
    if (old) {
      // Keep the owner where allowed (only root can give a file away), then the permission bits;
      // chown first, because it clears set-id bits.
      if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
        // Not the owner's to give: the file stays ours, which is what a plain write would give too.
      }
      ok = ::fchmod(fd.get(), old->st_mode & 07777) == 0;
    } else {
      ok = ::fchmod(fd.get(), 0666 & ~unix_fd::CurrentUmask()) == 0;
    }
    ok = ok && WriteStepAllowed(WriteStep::kWrite, target) && unix_fd::WriteAll(fd.get(), bytes);
    ok = ok && WriteStepAllowed(WriteStep::kSync, target) && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    if (!ok) {
      ::unlinkat(dir, name.c_str(), 0);
      return std::nullopt;
    }
    return name;
  }
  return std::nullopt;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
constexpr unsigned kNoReplace = RENAME_NOREPLACE, kExchange = RENAME_EXCHANGE;
#else
constexpr unsigned kNoReplace = 1, kExchange = 2;
#endif

// renameat2 where the system has it (Linux); elsewhere (the browser's file system, other systems) a
// call that says it is not supported, so the callers take their plain-rename way.
int RenameAt2(int dir, const char* from, const char* to, unsigned flags) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
  return ::renameat2(dir, from, dir, to, flags);
#else
  (void)dir, (void)from, (void)to, (void)flags;
  errno = ENOSYS;
  return -1;
#endif
}

bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Puts the new file in place, keeping the old one under a temporary name until the group is done.
bool PutInPlace(Staged& s) {
  if (!WriteStepAllowed(WriteStep::kPutInPlace, s.target)) return false;
  const int dir = s.place.folder.get();
  const char* name = s.place.name.c_str();
  struct stat now {};
  if (::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return false;
    // Nothing there: the new file takes the name, unless something took it meanwhile.
    if (RenameAt2(dir, s.temporary.c_str(), name, kNoReplace) != 0 &&
        (!Unsupported(errno) || ::renameat(dir, s.temporary.c_str(), dir, name) != 0))
      return false;
    s.temporary.clear();
    s.created = true;
    return true;
  }
  if (!S_ISREG(now.st_mode)) return false;  // replaced by something else since it was staged
  // Swapped in one step where the file system can: the temporary name then holds the old file.
  if (RenameAt2(dir, s.temporary.c_str(), name, kExchange) == 0) {
    s.backup = std::move(s.temporary);
    s.temporary.clear();
    return true;
  }
  if (!Unsupported(errno)) return false;
  // Otherwise the old file moves aside first, and back if the new one cannot follow.
  std::string backup = TemporaryName(0);
  if (RenameAt2(dir, name, backup.c_str(), kNoReplace) != 0 &&
      (errno == EEXIST || ::renameat(dir, name, dir, backup.c_str()) != 0))
    return false;
  if (::renameat(dir, s.temporary.c_str(), dir, name) != 0) {
    ::renameat(dir, backup.c_str(), dir, name);
    return false;
  }
  s.temporary.clear();
  s.backup = std::move(backup);
  return true;
}

bool RestoreInPlace(Staged& s) {
  const int fd = s.in_place.get();
  return unix_fd::PWriteAll(fd, s.old_bytes, 0) && ::ftruncate(fd, static_cast<off_t>(s.old_bytes.size())) == 0 &&
         ::fsync(fd) == 0;
}

// Rewrites the file where it is. The new length is reserved first, so a full disk refuses the save
// before a byte of the old contents is touched; a failure after that writes the old contents back.
bool RewriteInPlace(Staged& s) {
  const int fd = s.in_place.get();
  const off_t length = static_cast<off_t>(s.bytes.size());
  if (length > 0) {
    const int allocated = WriteStepAllowed(WriteStep::kAllocate, s.target) ? ::posix_fallocate(fd, 0, length) : EIO;
    if (allocated != 0) {
      // A partial reservation may have lengthened the file: give it back its length.
      struct stat now {};
      if (::fstat(fd, &now) == 0 && now.st_size != static_cast<off_t>(s.old_bytes.size()))
        static_cast<void>(::ftruncate(fd, static_cast<off_t>(s.old_bytes.size())));
      return false;
    }
  }
  if (!unix_fd::PWriteAll(fd, s.bytes, 0) || !WriteStepAllowed(WriteStep::kRewrite, s.target) ||
      ::ftruncate(fd, length) != 0 || ::fsync(fd) != 0) {
    RestoreInPlace(s);
    return false;
  }
  s.rewritten = true;
  return true;
}

// Puts back what the file held before Commit touched it.
void Undo(Staged& s) {
  const int dir = s.place.folder.get();
  if (!s.backup.empty() && ::renameat(dir, s.backup.c_str(), dir, s.place.name.c_str()) == 0) s.backup.clear();
  if (s.created && ::unlinkat(dir, s.place.name.c_str(), 0) == 0) s.created = false;
  if (s.rewritten && RestoreInPlace(s)) s.rewritten = false;
}

}  // namespace

StagedWrites::StagedWrites(std::string root) : impl_(std::make_unique<Impl>()) {
  if (root.empty()) return;
  const std::optional<std::string> native = Native(root);
  const std::optional<std::string> real = native ? RealPath(*native) : std::nullopt;
  impl_->refused = !real;
  if (real) impl_->root_real = *real;
}

StagedWrites::~StagedWrites() { impl_->Discard(); }

const std::string& StagedWrites::Failed() const { return impl_->failed; }

bool StagedWrites::Stage(std::string_view path, std::string_view bytes, WriteFallback fallback) {
  impl_->failed.assign(path);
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

  Staged staged;
  staged.target.assign(path);
  int made_errno = 0;
  if (std::optional<std::string> temporary = WriteTemporary(dir, existed ? &old : nullptr, path, bytes, &made_errno)) {
    staged.temporary = std::move(*temporary);
  } else {
    // No temporary file beside it: an existing plain file with no other name may be rewritten where
    // it is (a second name could lie outside the root).
    const bool folder_refused = made_errno == EACCES || made_errno == EPERM || made_errno == EROFS;
    if (fallback != WriteFallback::kInPlace || !folder_refused || !existed || old.st_nlink != 1) return false;
    Fd fd(::openat(dir, place->name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat now {};
    if (!fd.ok() || ::fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != old.st_ino ||
        now.st_dev != old.st_dev || now.st_nlink != 1 || !unix_fd::PReadAll(fd.get(), &staged.old_bytes, kMaxInPlaceBytes))
      return false;
    staged.in_place = std::move(fd);
    staged.bytes.assign(bytes);
  }
  staged.place = std::move(*place);
  impl_->staged.push_back(std::move(staged));
  impl_->failed.clear();
  return true;
}

bool StagedWrites::Commit() {
  std::vector<Staged>& all = impl_->staged;
  std::size_t done = 0;
  for (; done < all.size(); ++done) {
    Staged& s = all[done];
    const bool ok = s.in_place.ok() ? RewriteInPlace(s) : PutInPlace(s);
    if (!ok) {
      impl_->failed = s.target;
      break;
    }
  }
  const bool ok = done == all.size();
  if (!ok)
    for (std::size_t i = done; i-- > 0;) Undo(all[i]);
  for (Staged& s : all) {
    // Make the renames themselves durable; the data is already safe if this fails.
    if (!s.in_place.ok()) static_cast<void>(::fsync(s.place.folder.get()));
    static_cast<void>(s.in_place.Close());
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
