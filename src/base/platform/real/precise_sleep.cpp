#include "base/platform/real/precise_sleep.h"

#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <cmath>

namespace kelvor {

namespace {
// How far ahead of the deadline the kernel's sleep ends; the rest is spun.
// Wake-ups here come 0.07 to 0.16 ms late (with no timer slack), rarely
// more; 0.4 ms covers nearly all and keeps the spin under 1 % of a core at
// the fastest keying speed.
constexpr double kSpin = 0.0004;

timespec ToTimespec(double seconds) {
  double whole = std::floor(seconds);
  timespec ts{};
  ts.tv_sec = time_t(whole);
  ts.tv_nsec = long((seconds - whole) * 1e9);
  if (ts.tv_nsec >= 1'000'000'000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1'000'000'000L;
  }
  return ts;
}

// The kernel otherwise lets a sleeper's wake-up slip by 50 us to batch
// timers: take none for this thread.
bool NoTimerSlack() { return prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0; }

}  // namespace

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void SleepUntilMonotonic(double deadline) {
  static const bool slackTaken = NoTimerSlack();
  (void)slackTaken;
  if (deadline - MonotonicSeconds() > kSpin) {
    timespec wake = ToTimespec(deadline - kSpin);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
  }
  while (MonotonicSeconds() < deadline) {
  }
}

RealTimeHold::~RealTimeHold() { Set(false); }

// A thread that already runs at another policy (started under chrt) is left
// alone; where the system refuses real-time priority nothing changes.
void RealTimeHold::Set(bool on) {
  if (on == held_) return;
  if (on) {
    if (sched_getscheduler(0) != SCHED_OTHER) return;
    sched_param rt{};
    rt.sched_priority = sched_get_priority_min(SCHED_FIFO);
    held_ = sched_setscheduler(0, SCHED_FIFO, &rt) == 0;
  } else {
    sched_param normal{};
    sched_setscheduler(0, SCHED_OTHER, &normal);
    held_ = false;
  }
}

}  // namespace kelvor
