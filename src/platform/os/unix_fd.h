#pragma once
// Small pieces of POSIX file handling shared by the file functions of this layer (not part of its
// interface: nothing outside platform/os includes this).
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace os::unix_fd {

// Closes the descriptor when it goes out of scope unless Close() or Release() took it.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and reports whether the close succeeded (a late write error shows up here).
  bool Close();

 private:
  int fd_ = -1;
};

// Writes every byte, retrying short and interrupted writes.
bool WriteAll(int fd, std::string_view bytes);

// Writes every byte at the offset, retrying short and interrupted writes.
bool PWriteAll(int fd, std::string_view bytes, off_t offset);

// Reads the whole file from its start into *bytes; false when it cannot, or it holds more than limit bytes.
bool PReadAll(int fd, std::string* bytes, std::size_t limit);

// The process's file-creation mask, read without changing it (umask() would, for a moment, for
// every thread). Falls back to the usual 022.
mode_t CurrentUmask();

}  // namespace os::unix_fd
