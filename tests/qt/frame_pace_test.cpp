// Frames in step with the screen: the pace's arithmetic, the switch that turns it off, and a paced
// loop that leaves the processor idle between passes.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <chrono>
#include <cmath>

#include "frontends/qt/frame_loop.h"
#include "frontends/qt/frame_pace.h"
#include "frontends/qt/front_end.h"
#include "platform/gfx/vsync.h"
#include "qt/viewer_fixture.h"

namespace qttest {
namespace {

using std::chrono::nanoseconds;

TEST(FramePace, FollowsTheScreensRateAndFallsBackToSixtyHertz) {
  const struct {
    double hz;
    std::int64_t period_ns;
  } cases[] = {
      {60.0, 16666667}, {144.0, 6944444}, {59.94, 16683350}, {0.0, 16666667},
      {-1.0, 16666667}, {1e9, 16666667},  {std::nan(""), 16666667},
  };
  for (const auto& c : cases) EXPECT_EQ(qtfe::RefreshPeriod(c.hz).count(), c.period_ns) << c.hz;
}

TEST(FramePace, OnlyKorvelVsyncZeroRunsUnpaced) {
  EXPECT_TRUE(gfx::VsyncWanted(nullptr));
  EXPECT_TRUE(gfx::VsyncWanted("1"));
  EXPECT_TRUE(gfx::VsyncWanted(""));
  EXPECT_FALSE(gfx::VsyncWanted("0"));
}

TEST(FramePace, EachPassIsDueOnePeriodAfterTheLastWithoutCatchingUpBursts) {
  constexpr std::int64_t ms = 1000000, period = 16 * ms;
  const struct {
    std::int64_t now, due;
    std::int64_t next_due;
    int delay_ms;
  } cases[] = {
      {100 * ms, 100 * ms, 116 * ms, 16},  // the pass took no time
      {110 * ms, 100 * ms, 116 * ms, 6},   // it took 10 ms: the rest of the period
      {120 * ms, 100 * ms, 116 * ms, 0},   // late within a period: at once, keeping the rhythm
      {140 * ms, 100 * ms, 140 * ms, 0},   // two periods behind: start again from now
      {100 * ms + 500000, 100 * ms, 116 * ms, 15},  // rounded down to whole milliseconds
  };
  for (const auto& c : cases) {
    const qtfe::PaceStep step = qtfe::NextPass(c.now, c.due, period);
    EXPECT_EQ(step.DueNs, c.next_due) << c.now;
    EXPECT_EQ(step.DelayMs, c.delay_ms) << c.now;
  }
}

TEST(FramePace, APacedLoopRunsAboutOnePassAPeriod) {
  int passes = 0;
  qtfe::FrameLoop loop([&] {
    ++passes;
    return false;
  }, nullptr);
  loop.SetPace(std::chrono::milliseconds(20));
  loop.Start();
  QTest::qWait(300);
  loop.Stop();
  // About 15; the bound only tells paced from back to back (thousands) on a loaded machine.
  EXPECT_GE(passes, 3);
  EXPECT_LE(passes, 20);
}

class PacedViewerTest : public ViewerFixture {};

TEST_F(PacedViewerTest, TheScreensRateUnlessTurnedOff) {
  StartViewer(false);
  ShowWindow();
  Front().PaceToScreen(true);
  // The offscreen screen reports no rate that the desktop would: 60 Hz or what it says.
  const double hz = Window().screen()->refreshRate();
  EXPECT_EQ(Front().Loop().Pace(), qtfe::RefreshPeriod(hz));
  EXPECT_GT(Front().Loop().Pace().count(), 0);
  Front().PaceToScreen(false);
  EXPECT_EQ(Front().Loop().Pace().count(), 0);
}

}  // namespace
}  // namespace qttest
