// The schedule file's record (.DT1), 28 bytes. Key 0: date and time as
// unsigned integers compared by value, then call.
#pragma once
#include <cstdint>

namespace kelvor {

#pragma pack(push, 1)
struct ScheduleRecord {
  int32_t date;  // day number
  int16_t time;  // hhmm UTC
  char call[10];
  double frequency;  // MHz, 0 when none was entered
  char grid[4];
};
#pragma pack(pop)
static_assert(sizeof(ScheduleRecord) == 28);

}  // namespace kelvor
