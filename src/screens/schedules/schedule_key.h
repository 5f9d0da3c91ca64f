// The schedule file's key (date, time, call) as the 16-byte key buffer,
// its order, and the minute arithmetic of the alarm's targets.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/schedule_record.h"

namespace kelvor {

constexpr int16_t kScheduleLength = sizeof(ScheduleRecord);
constexpr int kScheduleKeyLength = 16;

// date as int32 LE, time as int16 LE, then the 10-character call.
std::string ScheduleKey(int32_t date, int16_t time, const std::string& call);
std::string ScheduleKey(const ScheduleRecord& r);

// Key order: date and time as unsigned values, then the call's bytes.
// Negative, zero or positive as a is before, at or after b.
int CompareScheduleKeys(const ScheduleRecord& a, const ScheduleRecord& b);

// A UTC date and time of day as the schedule file keeps them.
struct ScheduleMoment {
  int32_t date = 0;  // day number
  int16_t time = 0;  // hhmm
  bool operator==(const ScheduleMoment&) const = default;
};

// The moment `minutes` (0..59) after (date, time): minutes carry into the
// hour, and past 23:59 into the next day.
ScheduleMoment MinutesAhead(int32_t date, int16_t time, int minutes);

}  // namespace kelvor
