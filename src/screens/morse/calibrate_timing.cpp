#include "screens/morse/key_line.h"
#include "screens/morse/morse.h"

namespace kelvor {

// KeyLine does not count loop passes: it sleeps to deadlines on the
// monotonic clock, so there is nothing to measure and start-up loses no
// time. The count returned is the one whose loopRate (count x 1.82,
// rounded) is exactly kCountsPerSecond: 5,000,000 x 1.82 is 9,100,000 in
// single and in double precision alike, and a count is then about 0.11 us.
int32_t CalibrateTiming(Program&) {
  static_assert(kCountsPerSecond == 9'100'000);
  return 5'000'000;
}

}  // namespace kelvor
