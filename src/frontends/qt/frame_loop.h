#pragma once
// The idle loop: passes run from a single-shot timer while each asks for the next one, back to back
// or, with a pace, one a period (see frame_pace.h). A pass that reports Done (an error ended it) parks the loop until Wake, which the front end calls
// when the next event for its windows arrives.
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

namespace qtfe {

class FrameLoop final : public QObject {
 public:
  // pass returns the Done flag; it must not throw (the front end catches around the viewer).
  FrameLoop(std::function<bool()> pass, QObject* parent);

  // Zero (the default): passes back to back. Otherwise the time from one pass's start to the next's.
  void SetPace(std::chrono::nanoseconds period);
  std::chrono::nanoseconds Pace() const { return std::chrono::nanoseconds(period_ns_); }

  void Start();
  // Stops for good; Wake does nothing afterwards.
  void Stop();
  // Resumes a parked loop; does nothing while it runs or after Stop.
  void Wake();

  bool Parked() const { return parked_; }
  bool Running() const { return running_; }

 private:
  void RunPass();
  // Starts the timer for the next pass; first is a pass that is due at once.
  void ScheduleNext(bool first);

  std::function<bool()> pass_;
  QTimer timer_;
  bool running_ = false;
  bool parked_ = false;
  bool in_pass_ = false;
  std::int64_t period_ns_ = 0;
  std::int64_t due_ns_ = 0;  // when the last scheduled pass was due
  QElapsedTimer clock_;
};

}  // namespace qtfe
