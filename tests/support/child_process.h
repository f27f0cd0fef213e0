#pragma once
// Running a piece of a test in a child process, to measure what it costs on its own (its peak
// memory and its time) and to keep a run that goes wrong from taking the test process with it.
#include <cstdint>
#include <functional>
#include <string>

namespace test {

struct ChildRun {
  bool Finished = false;           // the body returned (no crash, no signal)
  std::string Output;              // what the body returned
  std::uint64_t PeakBytes = 0;     // the child's peak resident memory, less what it shared at its start
  double Seconds = 0;              // wall time from the fork to the end
  double CpuSeconds = 0;           // the child's own processor time (user and system, every thread)
};

// Runs body in a forked child and waits for it.
ChildRun RunInChild(const std::function<std::string()>& body);

// For a child that must meet permissions as an ordinary user does (the superuser writes into any
// folder): when running as the superuser, gives folder and everything in it to the user "nobody" and
// goes on as that user. False when that failed.
bool BecomeOrdinaryUser(const std::string& folder);

}  // namespace test
