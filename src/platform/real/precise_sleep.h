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

}  // namespace kelvor
