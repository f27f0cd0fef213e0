#pragma once
// A pool of worker threads for data-parallel loops: Run hands out the indices 0 .. count - 1 to the
// calling thread and the workers as each becomes free, and returns when every index is done. Which
// thread takes an index is not fixed, so callers give each index its own output; results then do not
// depend on the number of threads.
//
// A frame runs several short loops in a row, so waking sleeping threads and waiting for the last of
// them would cost as much as the loops' work: a worker that finishes watches for the next loop for a
// short while before it sleeps, the caller runs every task no worker has taken and waits only for the
// tasks under way (a worker still asleep is not waited for), and a thread that sleeps is woken only
// when one is asleep.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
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
  // from inside a task runs its loop on that thread alone. When tasks throw, every task still runs
  // once and the exception of the lowest index is thrown once all are done.
  void Run(std::size_t count, const std::function<void(std::size_t)>& task);

 private:
  struct Failure {
    std::size_t Index = SIZE_MAX;
    std::exception_ptr Error;
  };
  void RunLoop(std::size_t count, const std::function<void(std::size_t)>& task);
  void Loop();
  // Takes and runs the loop's tasks while the loop stamped generation is the current one.
  void Work(std::uint32_t generation);
  bool WaitForLoop(std::uint32_t seen);
  void Record(std::size_t index, std::exception_ptr error);

  std::mutex run_mutex_;  // one Run at a time
  // The current loop's generation (high half) and the next index to hand out (low half), in one word
  // so that a thread takes an index only of the loop it read the task and count of.
  std::atomic<std::uint64_t> next_{0};
  std::atomic<const std::function<void(std::size_t)>*> task_{nullptr};
  // The current loop's generation (high half) and its count of tasks (low half).
  std::atomic<std::uint64_t> loop_{0};
  std::atomic<std::size_t> done_{0};  // tasks of the current loop finished
  std::atomic<bool> stop_{false};

  std::mutex mutex_;  // guards the sleepers' flags and failure_
  std::condition_variable wake_, finished_;
  unsigned sleeping_ = 0;       // workers asleep on wake_
  bool caller_waiting_ = false;  // the caller asleep on finished_
  Failure failure_;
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
