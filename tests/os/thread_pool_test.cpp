#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/thread_pool.h"

namespace {

// Every index runs exactly once, on pools of every size, for loops shorter and longer than the
// number of threads, and for many quick loops in a row (a worker still finishing or still asleep from
// one loop must not take or miss an index of the next).
TEST(ThreadPool, RunsEveryIndexOnceInManyQuickLoops) {
  for (unsigned threads : {1u, 2u, 3u, 5u}) {
    os::ThreadPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    std::vector<std::atomic<int>> hits(257);
    for (int loop = 0; loop < 3000; ++loop) {
      const std::size_t count = static_cast<std::size_t>(loop % 9 == 0 ? 257 : loop % 5);
      for (auto& h : hits) h.store(0);
      pool.Run(count, [&](std::size_t i) { hits[i].fetch_add(1); });
      for (std::size_t i = 0; i < hits.size(); ++i)
        ASSERT_EQ(hits[i].load(), i < count ? 1 : 0) << threads << " threads, loop " << loop << ", index " << i;
      if (loop % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let the workers sleep
    }
  }
}

// A worker that finds a short loop's indices all taken while the caller already sets up a longer one
// must not take an index past the short loop's end as one of the long loop's: that task would run
// twice, once before its loop began, and the caller would wait for one task too many, for ever. The
// window is short: the fault shows when a worker loses its turn in it, more often on a busy machine. A
// loop that has not ended after a minute fails the test (the pool is then stuck, so the process ends).
TEST(ThreadPool, AShortLoopThenALongOneRunsEachIndexOnce) {
  std::promise<std::string> result;
  std::thread loops([&] {
    os::ThreadPool pool(2);
    std::vector<std::atomic<int>> hits(64);
    for (int loop = 0; loop < 200000; ++loop) {
      const std::size_t count = loop % 2 == 0 ? 2 : hits.size();
      for (auto& h : hits) h.store(0, std::memory_order_relaxed);
      pool.Run(count, [&](std::size_t i) { hits[i].fetch_add(1, std::memory_order_relaxed); });
      for (std::size_t i = 0; i < count; ++i)
        if (hits[i].load() != 1) return result.set_value("loop " + std::to_string(loop) + ", index " + std::to_string(i));
    }
    result.set_value("");
  });
  std::future<std::string> done = result.get_future();
  if (done.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
    std::fprintf(stderr, "ThreadPool.AShortLoopThenALongOneRunsEachIndexOnce: a loop never ended\n");
    std::_Exit(1);
  }
  EXPECT_EQ(done.get(), "");
  loops.join();
}

// Work is shared: with a task that waits for another to start, a pool of two finishes only if two
// threads run tasks at once.
TEST(ThreadPool, SpreadsTasksOverThreads) {
  os::ThreadPool pool(2);
  for (int loop = 0; loop < 50; ++loop) {
    std::atomic<int> started{0};
    pool.Run(2, [&](std::size_t) {
      started.fetch_add(1);
      while (started.load() < 2) std::this_thread::yield();
    });
    EXPECT_EQ(started.load(), 2);
  }
}

// A throwing task does not stop the others: all run once, and the exception of the lowest index
// reaches the caller after they are done, whichever thread threw first; the pool works on afterwards.
TEST(ThreadPool, ExceptionsReachTheCallerAfterEveryTaskRan) {
  for (unsigned threads : {1u, 2u, 3u}) {
    os::ThreadPool pool(threads);
    for (int loop = 0; loop < 200; ++loop) {
      std::vector<std::atomic<int>> hits(40);
      try {
        pool.Run(hits.size(), [&](std::size_t i) {
          hits[i].fetch_add(1);
          if (i % 7 == 3) throw std::runtime_error(std::to_string(i));
        });
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "3");
      }
      for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 1) << i;
      std::atomic<int> after{0};
      pool.Run(10, [&](std::size_t) { after.fetch_add(1); });
      ASSERT_EQ(after.load(), 10);
    }
  }
}

// A loop started inside a task runs on that thread alone; loops from several threads at once take
// turns. Either way every index runs once.
TEST(ThreadPool, NestedAndConcurrentLoops) {
  os::ThreadPool pool(3);
  std::vector<std::atomic<int>> hits(8 * 8);
  pool.Run(8, [&](std::size_t outer) {
    const std::thread::id id = std::this_thread::get_id();
    pool.Run(8, [&](std::size_t inner) {
      EXPECT_EQ(std::this_thread::get_id(), id);
      hits[outer * 8 + inner].fetch_add(1);
    });
  });
  for (const auto& h : hits) EXPECT_EQ(h.load(), 1);

  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 3; ++c)
    callers.emplace_back([&] {
      for (int loop = 0; loop < 300; ++loop) pool.Run(5, [&](std::size_t) { total.fetch_add(1); });
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(total.load(), 3 * 300 * 5);
}

}  // namespace
