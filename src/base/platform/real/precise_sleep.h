// Sleeping to an absolute deadline on the monotonic clock, to within a few
// microseconds: a plain sleep wakes 0.1 to 0.25 ms late here, which would
// be the keying line's error on every edge.
#pragma once

namespace kelvor {

// Seconds on CLOCK_MONOTONIC.
double MonotonicSeconds();

// Returns at deadline (a MonotonicSeconds() reading), at once if it has
// passed: the kernel's sleep to shortly before it, then a short spin.
void SleepUntilMonotonic(double deadline);

// Real-time priority for the calling thread while held (Clock::Punctual):
// on a busy machine a sleeper that wakes otherwise waits for a core. Only
// where the system allows it (root, or an rtprio limit); while sending the
// thread only sleeps, spins for at most a fraction of a millisecond, and
// writes to its devices, so it cannot starve anything.
class RealTimeHold {
 public:
  RealTimeHold() = default;
  ~RealTimeHold();
  RealTimeHold(const RealTimeHold&) = delete;
  RealTimeHold& operator=(const RealTimeHold&) = delete;
  void Set(bool on);

 private:
  bool held_ = false;
};

}  // namespace kelvor
