/*
 * Shifts year and month to tm's bases (March 2024 becomes 124 and 2) for timegm to count.
 */
#include "base/platform/epoch_seconds.h"

#include <ctime>

namespace kelvor {

int64_t EpochSeconds(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  return int64_t(timegm(&tm));
}

}  // namespace kelvor
