#pragma once
// A pool of worker threads for data-parallel loops: Run hands out the indices 0 .. count - 1 to the
// calling thread and the workers as each becomes free, and returns when every index is done. Which
// thread takes an index is not fixed, so callers give each index its own output; results then do not
// depend on the number of threads.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace os {

class ThreadPool {
 public:
  // threads counts the calling thread: 1 makes no workers and runs everything on the caller.
  explicit ThreadPool(unsigned threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  unsigned Threads() const { return static_cast<unsigned>(workers_.size()) + 1; }
  // Calls task(i) once for each i below count. Calls from several threads at once take turns; a call
  // from inside a task runs its loop on that thread alone.
  void Run(std::size_t count, const std::function<void(std::size_t)>& task);

 private:
  void Loop();
  void Work();

  std::mutex run_mutex_;  // one Run at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  unsigned generation_ = 0;
  unsigned busy_ = 0;  // workers still inside the current loop
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

// The number of threads work is spread over by default: KORVEL_THREADS when it holds a number from 1
// to 256, else the number of cores.
unsigned DefaultThreadCount();

// The process's shared pool, made on first use with SetThreadCount's number or DefaultThreadCount().
ThreadPool& SharedPool();
// Sets the shared pool's size (clamped to 1 .. 256). Call it before rendering starts: it replaces a
// pool already made.
void SetThreadCount(unsigned threads);

}  // namespace os
