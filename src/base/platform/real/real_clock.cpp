#include "base/platform/real/real_clock.h"

#include <time.h>

#include <cmath>
#include <utility>

namespace kelvor {
// Seconds count from the start of the run, so they stay small numbers.
RealClock::RealClock(CpuLatencyPaths latency)
    : start_(MonotonicSeconds()), cpus_(std::move(latency)) {}

LocalTime RealClock::Local() {
  time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

double RealClock::Seconds() { return MonotonicSeconds() - start_; }

// Keying edges wait here: the precise sleep keeps them to microseconds.
void RealClock::SleepUntil(double seconds) { SleepUntilMonotonic(seconds + start_); }

}  // namespace kelvor
