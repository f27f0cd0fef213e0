// What one loop of the pool costs beyond its work: the time of Run over two tasks that do nearly
// nothing, back to back (as a frame's vertex stage, set-up and bands follow each other), and with a
// pause of a frame's length between loops (as the paced viewer draws), on a pool of two threads. Also
// the processor time the process takes for the paced loops: what handing out and waiting cost when
// nothing else is done, the bound for any change to how the threads wait (a thread watches for the
// next loop a short while before it sleeps, which a paced frame's last loop pays once a frame).
// Usage: thread_pool_bench [loops]
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/bench_support.h"
#include "platform/os/thread_pool.h"

namespace {

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  const int loops = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  os::ThreadPool pool(2);
  std::atomic<unsigned> sink{0};
  auto tiny = [&](std::size_t i) { sink.fetch_add(static_cast<unsigned>(i) + 1, std::memory_order_relaxed); };
  const double back_to_back = bench::SecondsPerCall(loops, [&] { pool.Run(2, tiny); });
  // Eight loops a frame, frames 5 ms apart: nearly all of the processor time is the pool's own.
  const int frames = std::max(1, loops / 100);
  const double start = ProcessorSeconds();
  const auto wall = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < 8; ++i) pool.Run(2, tiny);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double busy = ProcessorSeconds() - start;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  std::printf("pool of two threads, %d loops of two tiny tasks\n", loops);
  std::printf("  one loop, back to back:          %8.2f us\n", back_to_back * 1e6);
  std::printf("  paced, 8 loops every 5 ms:       %8.2f %% of one core (%d frames)\n", 100.0 * busy / elapsed,
              frames);
  return sink.load() == 0 ? 1 : 0;
}
