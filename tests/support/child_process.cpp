/*
 * Forks a child to run a test body and sends the body's result back over a pipe with a
 * one-character prefix: '+' when the body returned, '-' when it threw. The parent reads the pipe
 * to its end, then reaps the child with wait4 to get wall time, processor time and peak memory.
 * Peak memory is counted above the parent's resident size measured just before the fork. The child
 * starts out sharing the parent's pages, so that size would otherwise show up as its own.
 */
#include "support/child_process.h"

#include <sys/resource.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>

namespace test {
namespace {

// This process's resident memory now, in bytes (0 where it cannot be told).
std::uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  // The second field of statm is the resident size in pages, so it is scaled by the page size; an
  // unreadable file gives 0.
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    // An interrupted write is retried. Any other error, or a write of zero bytes, drops the rest
    // silently, and the parent then sees truncated output.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

bool BecomeOrdinaryUser(const std::string& folder) {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  std::error_code ec;
  // The folder itself is changed first because the recursive iterator yields only what lies below
  // it.
  if (::lchown(folder.c_str(), kNobody, kNobody) != 0) return false;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return false;
  // Groups and group id are dropped before the user id, because once setuid leaves the superuser
  // the process may no longer change its groups.
  return !ec && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

ChildRun RunInChild(const std::function<std::string()>& body) {
  ChildRun run;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return run;
  // Measured before the fork, so it is the size the child shares from its start.
  const std::uint64_t shared = ResidentBytes();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    ::close(pipe_fds[0]);
    std::string output;
    try {
      // The '+' marks a normal return even when the body returns an empty string, so an empty
      // result still counts as finished.
      output = "+" + body();
    } catch (const std::exception& e) {
      output = std::string("-exception: ") + e.what();
    }
    WriteAll(pipe_fds[1], output);
    ::close(pipe_fds[1]);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string output;
  char buffer[4096];
  // The parent closed its own write end just above; without that, read would never reach end of
  // file.
  while (true) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  // ru_maxrss is given in kilobytes on Linux, hence the factor 1024; a peak below the shared size
  // is reported as 0 rather than wrapping.
  const std::uint64_t peak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
  run.PeakBytes = peak > shared ? peak - shared : 0;
  // A body that threw sends '-exception: ...', so the run is not finished but Output still carries
  // the message; a crash leaves the output empty.
  run.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !output.empty() && output[0] == '+';
  // Drops the one-character prefix, so a body returning "abc" gives Output "abc".
  run.Output = output.empty() ? output : output.substr(1);
  return run;
}

}  // namespace test
