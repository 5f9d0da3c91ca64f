#include "screens/schedules/schedule_key.h"

#include <gtest/gtest.h>

#include "contest/core/calendar.h"
#include "contest/core/records.h"

namespace kelvor {
namespace {

ScheduleRecord Schedule(int32_t mmddyy, int16_t time, const std::string& call) {
  ScheduleRecord r{};
  r.date = DateToDay(mmddyy);
  r.time = time;
  SetText(r.call, call);
  SetText(r.grid, "");
  return r;
}

TEST(ScheduleKeyTest, MinutesAheadCarriesIntoHourAndDay) {
  const int32_t day = DateToDay(120191);
  struct Case {
    int16_t time;
    int minutes;
    ScheduleMoment target;
  } cases[] = {
      {1057, 0, {day, 1057}},      {1057, 1, {day, 1058}},      {1057, 5, {day, 1102}},
      {1057, 10, {day, 1107}},     {1057, 15, {day, 1112}},     {2350, 5, {day, 2355}},
      {2350, 10, {day + 1, 0}},    {2350, 15, {day + 1, 5}},    {2359, 1, {day + 1, 0}},
      {1958, 5, {day, 2003}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MinutesAhead(day, c.time, c.minutes), c.target) << c.time << "+" << c.minutes;
}

TEST(ScheduleKeyTest, KeyBufferAndOrder) {
  ScheduleRecord r = Schedule(22891, 1405, "K1ABC");
  EXPECT_EQ(r.date, 33296);
  const std::string key = ScheduleKey(r);
  ASSERT_EQ(key.size(), 16u);
  EXPECT_EQ(key.substr(0, 6), std::string("\x10\x82\x00\x00\x7d\x05", 6));
  EXPECT_EQ(key.substr(6), "K1ABC     ");
  EXPECT_EQ(ScheduleKey(r.date, r.time, ""), key.substr(0, 6) + std::string(10, ' '));

  // Date first, then time, then call; the time 00:00 sorts before 23:59.
  ScheduleRecord later = Schedule(22891, 1405, "K1ABD");
  ScheduleRecord midnight = Schedule(30191, 0, "A1AA");
  ScheduleRecord evening = Schedule(22891, 2359, "A1AA");
  EXPECT_LT(CompareScheduleKeys(r, later), 0);
  EXPECT_LT(CompareScheduleKeys(r, evening), 0);
  EXPECT_LT(CompareScheduleKeys(evening, midnight), 0);
  EXPECT_EQ(CompareScheduleKeys(r, r), 0);
  EXPECT_GT(CompareScheduleKeys(midnight, r), 0);
}

}  // namespace
}  // namespace kelvor
