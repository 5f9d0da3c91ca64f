#include "contest/core/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kelvor {
namespace {

using namespace std::chrono;

// Every day of the two-digit-year window against the standard library's
// proleptic Gregorian calendar.
TEST(Calendar, EveryDayFrom1950To2049RoundTrips) {
  const sys_days origin = sys_days{year{1900} / January / 1} - days{1};  // day 0
  for (sys_days d = sys_days{year{1950} / January / 1}; d <= sys_days{year{2049} / December / 31};
       d += days{1}) {
    year_month_day ymd{d};
    int32_t n = int32_t((d - origin).count());
    int32_t mmddyy = int32_t(unsigned(ymd.month())) * 10000 + int32_t(unsigned(ymd.day())) * 100 +
                     int(ymd.year()) % 100;
    ASSERT_EQ(DateToDay(mmddyy), n) << mmddyy;
    ASSERT_EQ(DayToDate(n), mmddyy) << n;
  }
}

TEST(Calendar, KnownDays) {
  struct Case {
    int32_t mmddyy, day;
  } cases[] = {
      {123199, 36524},  // the last day of the 1900s
      {10100, 36525},   // two-digit year 00 is 2000
      {22891, 33296},
      {22900, 36584},  // 2000 is a leap year
      {30100, 36585},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateToDay(c.mmddyy), c.day) << c.mmddyy;
    EXPECT_EQ(DayToDate(c.day), c.mmddyy) << c.day;
  }
  // An impossible date lands on a nearby day, which callers detect by
  // converting back.
  EXPECT_EQ(DateToDay(22991), 33297);
  EXPECT_EQ(DayToDate(33297), 30191);
}

TEST(FormatDateTime, Kinds) {
  EXPECT_EQ(FormatDateTime(33296, "/", datetime::kDay), "02/28/91");
  EXPECT_EQ(FormatDateTime(90500, ":", datetime::kHhmmss), "09:05:00");
  EXPECT_EQ(FormatDateTime(5, ":", datetime::kHhmm), "00:05");
  EXPECT_EQ(FormatDateTime(2359, ":", datetime::kHhmm), "23:59");
  EXPECT_EQ(FormatDateTime(36525, "/", datetime::kDay), "01/01/00");
  EXPECT_EQ(FormatDateTime(1, ":", 4), "");
}

TEST(CheckCall, PlausibleAndImplausible) {
  struct Case {
    const char* call;
    bool plausible;
  } cases[] = {
      {"W4AB", true},       {"K4", false},          {"W4 AB", false},
      {"KB4XY/P", true},    {"VE3/KB4XY", true},    {"W4/VE3/X", false},
      {"W4AB1", false},     {"WABC", false},        {"K44B4X", false},
      {"KB4ABCD", false},   {"W4AB/KB4XY", false},  {"K4ABC/MM", true},
      {"K4ABC/MOBL", false}, {"N0A/W4AB", true},
  };
  for (const auto& c : cases) {
    std::string call = c.call;
    CheckCall(call);
    EXPECT_EQ(call, c.plausible ? std::string(c.call) : std::string()) << c.call;
  }
}

// A 1x1 call (letter, digit, letter) is a call alone and with a portable
// prefix or suffix; whatever else is shorter than four stays refused.
TEST(CheckCall, OneByOneCallsAndTheirNeighbours) {
  struct Case {
    const char* call;
    bool plausible;
  } cases[] = {
      {"K1A", true},      {"W0X", true},     {"K0X/P", true}, {"K1A/MM", true}, {"W/K1A", true},
      {"VE3/K0X", true},  {"K1A/K1B", true}, {"K1", false},   {"1KA", false},   {"KA1", false},
      {"K11", false},     {"KKA", false},    {"K1A/", false}, {"/K1A", false},  {"K1A/MOBL", false},
      {"K1A/P/M", false}, {"K 1A", false},   {"K1A ", false}, {"k1a", false},   {"K1-", false},
      {"W4/", false},
  };
  for (const auto& c : cases) {
    std::string call = c.call;
    CheckCall(call);
    EXPECT_EQ(call, c.plausible ? std::string(c.call) : std::string()) << c.call;
  }
}

}  // namespace
}  // namespace kelvor
