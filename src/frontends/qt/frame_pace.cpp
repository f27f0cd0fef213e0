#include "frontends/qt/frame_pace.h"

#include <cmath>

namespace qtfe {

namespace {

constexpr double kFallbackRefreshHz = 60.0;
// Readings outside this range are taken as no reading (some drivers report 0 or nonsense).
constexpr double kLowestRefreshHz = 20.0, kHighestRefreshHz = 1000.0;

}  // namespace

std::chrono::nanoseconds RefreshPeriod(double refresh_hz) {
  const bool plausible = std::isfinite(refresh_hz) && refresh_hz >= kLowestRefreshHz && refresh_hz <= kHighestRefreshHz;
  const double hz = plausible ? refresh_hz : kFallbackRefreshHz;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(1e9 / hz)));
}

PaceStep NextPass(std::int64_t now_ns, std::int64_t due_ns, std::int64_t period_ns) {
  std::int64_t next = due_ns + period_ns;
  if (next + period_ns <= now_ns) next = now_ns;
  const std::int64_t wait_ns = next > now_ns ? next - now_ns : 0;
  return {next, static_cast<int>(wait_ns / 1000000)};
}

}  // namespace qtfe
