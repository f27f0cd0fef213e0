#include "platform/os/thread_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace os {

namespace {

// Where the platform has no threads (WebAssembly outside a cross-origin isolated page), one: the
// calling thread does all the work.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr unsigned kMaxThreads = 1;
#else
constexpr unsigned kMaxThreads = 256;
#endif

// How long a thread watches for the next loop, or for the last tasks of its loop, before it sleeps:
// longer than the gaps between a frame's loops, short enough that a paced viewer's threads sleep
// between frames.
constexpr std::chrono::microseconds kWatch{60};

// Indices a loop can hand out in its word's low half; longer loops run on the caller alone.
constexpr std::size_t kMaxLoopTasks = 0xffffffffu;

thread_local bool t_in_task = false;

std::mutex g_shared_mutex;
std::unique_ptr<ThreadPool> g_shared;
unsigned g_shared_threads = 0;  // 0: the default

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Watches until done() holds or kWatch has passed; tells whether it holds.
template <typename Done>
bool Watch(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kWatch;
  for (unsigned i = 1;; ++i) {
    if (done()) return true;
    Pause();
    if (i % 64 == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Another thread of the process may be waiting for this core.
      std::this_thread::yield();
    }
  }
}

std::uint32_t GenerationOf(std::uint64_t word) { return static_cast<std::uint32_t>(word >> 32); }

}  // namespace

ThreadPool::ThreadPool(unsigned threads) {
  threads = std::clamp(threads, 1u, kMaxThreads);
  workers_.reserve(threads - 1);
  for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Loop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ThreadPool::Record(std::size_t index, std::exception_ptr error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < failure_.Index) failure_ = {index, std::move(error)};
}

void ThreadPool::Work(std::uint32_t generation) {
  const bool outer = t_in_task;
  t_in_task = true;
  std::uint64_t word = next_.load(std::memory_order_acquire);
  while (GenerationOf(word) == generation) {
    // Read before the index is taken. The count is stamped with its loop's generation: once every index
    // of this loop is taken, the caller may already be setting up the next loop, and a longer loop's
    // count would make the index past this one's end look free. A task and count read with the stamp of
    // this loop belong to it when the exchange below succeeds, since the loop cannot end (and the next
    // one cannot start) while one of its indices is not taken.
    const std::uint64_t loop = loop_.load(std::memory_order_acquire);
    const std::function<void(std::size_t)>* task = task_.load(std::memory_order_relaxed);
    const std::size_t count = static_cast<std::uint32_t>(loop);
    const std::size_t index = static_cast<std::uint32_t>(word);
    if (GenerationOf(loop) != generation || index >= count) break;
    if (!next_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    try {
      (*task)(index);
    } catch (...) {
      Record(index, std::current_exception());
    }
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (caller_waiting_) finished_.notify_one();
    }
    word = next_.load(std::memory_order_acquire);
  }
  t_in_task = outer;
}

void ThreadPool::Run(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  if (workers_.empty() || count == 1 || t_in_task || count > kMaxLoopTasks) {
    Failure failure;
    for (std::size_t i = 0; i < count; ++i) {
      try {
        task(i);
      } catch (...) {
        if (!failure.Error) failure = {i, std::current_exception()};
      }
    }
    if (failure.Error) std::rethrow_exception(failure.Error);
    return;
  }
  std::lock_guard<std::mutex> run_lock(run_mutex_);
  RunLoop(count, task);
}

void ThreadPool::RunLoop(std::size_t count, const std::function<void(std::size_t)>& task) {
  // No thread is inside a task here. A worker still looking at the last loop may read the task before
  // the new generation is published: the count's stamp tells it the task is not its loop's.
  task_.store(&task, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  const std::uint32_t generation = GenerationOf(next_.load(std::memory_order_relaxed)) + 1;
  loop_.store(std::uint64_t{generation} << 32 | count, std::memory_order_relaxed);
  next_.store(std::uint64_t{generation} << 32, std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sleeping_ > 0) wake_.notify_all();
  }
  Work(generation);
  // Every index is taken; wait for those still running on other threads.
  auto finished = [&] { return done_.load(std::memory_order_acquire) == count; };
  Failure failure;
  {
    const bool watched = Watch(finished);
    std::unique_lock<std::mutex> lock(mutex_);
    if (!watched) {
      caller_waiting_ = true;
      finished_.wait(lock, finished);
      caller_waiting_ = false;
    }
    failure = std::exchange(failure_, Failure{});
  }
  if (failure.Error) std::rethrow_exception(failure.Error);
}

bool ThreadPool::WaitForLoop(std::uint32_t seen) {
  auto woken = [&] {
    return stop_.load(std::memory_order_relaxed) || GenerationOf(next_.load(std::memory_order_acquire)) != seen;
  };
  if (!Watch(woken)) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++sleeping_;
    wake_.wait(lock, woken);
    --sleeping_;
  }
  return !stop_.load(std::memory_order_relaxed);
}

void ThreadPool::Loop() {
  std::uint32_t seen = 0;  // the generation before the first loop, which may start before this thread
  while (WaitForLoop(seen)) {
    seen = GenerationOf(next_.load(std::memory_order_acquire));
    Work(seen);
  }
}

unsigned DefaultThreadCount() {
  if (const char* value = std::getenv("KORVEL_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (end != value && *end == '\0' && n >= 1 && n <= static_cast<long>(kMaxThreads))
      return static_cast<unsigned>(n);
  }
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

ThreadPool& SharedPool() {
  std::lock_guard<std::mutex> lock(g_shared_mutex);
  if (!g_shared) g_shared = std::make_unique<ThreadPool>(g_shared_threads != 0 ? g_shared_threads : DefaultThreadCount());
  return *g_shared;
}

void SetThreadCount(unsigned threads) {
  std::lock_guard<std::mutex> lock(g_shared_mutex);
  g_shared_threads = std::clamp(threads, 1u, kMaxThreads);
  if (g_shared && g_shared->Threads() != g_shared_threads) g_shared.reset();
}

}  // namespace os
