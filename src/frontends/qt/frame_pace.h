#pragma once
// Frames in step with the screen: the idle loop runs one pass per refresh of the display instead of
// back to back, so a still scene leaves the processor mostly idle. KORVEL_VSYNC=0 runs unpaced (gfx::VsyncWanted).
#include <chrono>
#include <cstdint>

namespace qtfe {

// One refresh of a screen of the given rate; 60 Hz when the rate is not a plausible reading.
std::chrono::nanoseconds RefreshPeriod(double refresh_hz);

// When the pass after one that was due at due_ns runs, given the time now: one period after it was
// due, or now when the loop has fallen a whole period behind (no burst of passes to catch up).
struct PaceStep {
  std::int64_t DueNs;  // when the next pass is due
  int DelayMs;         // how long to wait from now, rounded down
};
PaceStep NextPass(std::int64_t now_ns, std::int64_t due_ns, std::int64_t period_ns);

}  // namespace qtfe
