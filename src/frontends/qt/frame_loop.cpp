#include "frontends/qt/frame_loop.h"

#include "frontends/qt/frame_pace.h"

namespace qtfe {

FrameLoop::FrameLoop(std::function<bool()> pass, QObject* parent) : QObject(parent), pass_(std::move(pass)) {
  timer_.setInterval(0);
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  clock_.start();
  connect(&timer_, &QTimer::timeout, this, &FrameLoop::RunPass);
}

void FrameLoop::SetPace(std::chrono::nanoseconds period) { period_ns_ = period.count() > 0 ? period.count() : 0; }

void FrameLoop::Start() {
  running_ = true;
  parked_ = false;
  if (!in_pass_) ScheduleNext(true);
}

void FrameLoop::Stop() {
  running_ = false;
  parked_ = false;
  timer_.stop();
}

void FrameLoop::Wake() {
  if (!running_ || !parked_ || in_pass_) return;
  parked_ = false;
  ScheduleNext(true);
}

void FrameLoop::RunPass() {
  // The timer is single-shot and restarted only after the pass, so a modal box opened inside a pass
  // (an error display) does not start another pass from its own event loop.
  in_pass_ = true;
  const bool done = pass_();
  in_pass_ = false;
  if (!running_) return;
  if (done)
    parked_ = true;
  else
    ScheduleNext(false);
}

void FrameLoop::ScheduleNext(bool first) {
  if (period_ns_ == 0) {
    timer_.start(0);
    return;
  }
  const std::int64_t now = clock_.nsecsElapsed();
  if (first) due_ns_ = now - period_ns_;
  const PaceStep step = NextPass(now, due_ns_, period_ns_);
  due_ns_ = step.DueNs;
  timer_.start(step.DelayMs);
}

}  // namespace qtfe
