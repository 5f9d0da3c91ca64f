#include "screens/schedules/schedule_format.h"

#include <gtest/gtest.h>

#include "contest/core/calendar.h"
#include "contest/core/records.h"

namespace kelvor {
namespace {

ScheduleRecord Schedule(const char* mmddyy, int16_t time, const std::string& call, double mhz,
                        const std::string& grid) {
  ScheduleRecord r{};
  r.date = DateToDay(std::stoi(mmddyy));
  r.time = time;
  SetText(r.call, call);
  r.frequency = mhz;
  SetText(r.grid, grid);
  return r;
}

TEST(ScheduleFormatTest, AlarmFrequencyTextPadsAndCuts) {
  struct Case {
    double mhz;
    const char* text;
  } cases[] = {
      {50.125, "50.12500"},   {144.2, "144.2000"},    {1296.1, "1296.100"},
      {0, "00.00000"},        {5.5, "05.50000"},      {903.1, "903.1000"},
      {50.123456, "50.12345"},  // cut, not rounded
      {99.999999, "100.0000"},  // reaches 100 once its ninth digit is added
      {10368.1, "10368.10"},  {24192, "24192.00"},    {47088.125, "47088.12"},
  };
  for (const Case& c : cases) EXPECT_EQ(AlarmFrequencyText(c.mhz), c.text) << c.mhz;
}

TEST(ScheduleFormatTest, FrequencyFieldForms) {
  EXPECT_EQ(FrequencyDisplay(144.2), " 144.20000");
  EXPECT_EQ(FrequencyDisplay(0), "   0.00000");
  EXPECT_EQ(FrequencyDisplay(10368.1), "%10368.10000");

  EXPECT_EQ(FrequencyFieldText(0), "");
  EXPECT_EQ(FrequencyFieldText(144.2), "144.2");
  EXPECT_EQ(FrequencyFieldText(10368.1), "10368.1");
  EXPECT_EQ(FrequencyFieldText(1000000000), "1000000000");  // never "1e+09"

  struct Case {
    const char* text;
    double value;
  } cases[] = {{"", 0}, {".", 0}, {"144.2", 144.2}, {"1.2.3", 1.2}, {"5.", 5}, {".5", 0.5},
               {"0010368.1", 10368.1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
  // What the field offers reads back as the stored number.
  for (double f : {0.1, 50.125, 144.2, 10368.1, 2304.0001, 9999999999.0})
    EXPECT_EQ(LeadingNumber(FrequencyFieldText(f)), f);
}

TEST(ScheduleFormatTest, ListAndAlarmLines) {
  ScheduleRecord r = Schedule("120191", 905, "W1AW", 144.2, "FN31");
  EXPECT_EQ(ScheduleListLine(r), "12/01/91 09:05 W1AW        144.20000 ");
  EXPECT_EQ(AlarmLine(r, "in 5min "),
            " W1AW       scheduled for contact in 5min  on 144.2000 FN31");
  EXPECT_EQ(AlarmLine(r, "in 5min ").size(), 59u);

  ScheduleRecord none = Schedule("010200", 2359, "VE3ABC/P", 0, "");
  EXPECT_EQ(ScheduleListLine(none), "01/02/00 23:59 VE3ABC/P      0.00000 ");
  EXPECT_EQ(AlarmLine(none, "MISSED! "),
            " VE3ABC/P   scheduled for contact MISSED!  on 00.00000     ");
}

TEST(ScheduleFormatTest, AlarmWindowTopRoundsHalvesToEven) {
  struct Case {
    int n, top;
  } cases[] = {{1, 12}, {2, 11}, {3, 10}, {4, 10}, {5, 10}, {7, 8}, {9, 8}, {15, 4}, {16, 4}};
  for (const Case& c : cases) EXPECT_EQ(AlarmWindowTop(c.n), c.top) << c.n;
}

}  // namespace
}  // namespace kelvor
