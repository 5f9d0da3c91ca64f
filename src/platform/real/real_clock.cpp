#include "platform/real/real_clock.h"

#include <time.h>

#include <cerrno>
#include <cmath>

namespace kelvor {
namespace {

double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

// Seconds count from the start of the run, so they stay small numbers.
RealClock::RealClock() : start_(Monotonic()) {}

LocalTime RealClock::Local() {
  time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

double RealClock::Seconds() { return Monotonic() - start_; }

void RealClock::SleepUntil(double seconds) {
  double at = seconds + start_;
  if (!(at > Monotonic())) return;
  timespec ts{};
  double whole = std::floor(at);
  ts.tv_sec = time_t(whole);
  ts.tv_nsec = long((at - whole) * 1e9);
  if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace kelvor
