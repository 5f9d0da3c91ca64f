/*
 * Turns a schedule into the key bytes the file is searched by and ranks two schedules in memory;
 * both must agree on unsigned date, then time, then call, because callers mix file reads with
 * comparisons.
 */
#include "screens/schedules/schedule_key.h"

#include <cstring>

#include "contest/core/records.h"

namespace kelvor {

std::string ScheduleKey(int32_t date, int16_t time, const std::string& call) {
  std::string key(kScheduleKeyLength, ' ');
  uint32_t d = uint32_t(date);
  uint16_t t = uint16_t(time);
  for (int i = 0; i < 4; ++i) key[size_t(i)] = char((d >> (8 * i)) & 0xff);
  for (int i = 0; i < 2; ++i) key[size_t(4 + i)] = char((t >> (8 * i)) & 0xff);
  for (size_t i = 0; i < 10 && i < call.size(); ++i) key[6 + i] = call[i];
  return key;
}

std::string ScheduleKey(const ScheduleRecord& r) {
  return ScheduleKey(r.date, r.time, GetText(r.call));
}

int CompareScheduleKeys(const ScheduleRecord& a, const ScheduleRecord& b) {
  uint32_t da = uint32_t(a.date), db = uint32_t(b.date);
  if (da != db) return da < db ? -1 : 1;
  uint16_t ta = uint16_t(a.time), tb = uint16_t(b.time);
  if (ta != tb) return ta < tb ? -1 : 1;
  return std::memcmp(a.call, b.call, sizeof a.call);
}

ScheduleMoment MinutesAhead(int32_t date, int16_t time, int minutes) {
  int hours = time / 100;
  int mins = time % 100 + minutes;
  hours += mins / 60;
  mins %= 60;
  int hhmm = hours * 100 + mins;
  // 2350 plus 15 minutes carries to 2405 here, which becomes time 5 on the next day. One day is
  // the most it can carry.
  if (hhmm > 2359) return {date + 1, int16_t(hhmm - 2400)};
  return {date, int16_t(hhmm)};
}

}  // namespace kelvor
