#include "platform/os/thread_pool.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace os {

namespace {

// Where the platform has no threads (WebAssembly outside a cross-origin isolated page), one: the
// calling thread does all the work.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr unsigned kMaxThreads = 1;
#else
constexpr unsigned kMaxThreads = 256;
#endif

thread_local bool t_in_task = false;

std::mutex g_shared_mutex;
std::unique_ptr<ThreadPool> g_shared;
unsigned g_shared_threads = 0;  // 0: the default

}  // namespace

ThreadPool::ThreadPool(unsigned threads) {
  threads = std::clamp(threads, 1u, kMaxThreads);
  workers_.reserve(threads - 1);
  for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Loop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ThreadPool::Work() {
  const bool outer = t_in_task;
  t_in_task = true;
  for (std::size_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
       i = next_.fetch_add(1, std::memory_order_relaxed))
    (*task_)(i);
  t_in_task = outer;
}

void ThreadPool::Run(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  if (workers_.empty() || count == 1 || t_in_task) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  std::lock_guard<std::mutex> run_lock(run_mutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    busy_ = static_cast<unsigned>(workers_.size());
    ++generation_;
  }
  wake_.notify_all();
  Work();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  task_ = nullptr;
}

void ThreadPool::Loop() {
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    lock.unlock();
    Work();
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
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
