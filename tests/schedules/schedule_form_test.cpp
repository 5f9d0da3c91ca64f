// The schedule form on the simulated platform (F5 on the logging screen).
#include <gtest/gtest.h>

#include "contest/core/calendar.h"
#include "contest/core/records.h"
#include "schedules/schedule_script.h"

namespace kelvor::test {
namespace {

TEST(ScheduleFormTest, LabelsAndLeaving) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 38), "Freq: __________    Date     Time     ");
    EXPECT_EQ(h.Text(20, 42, 5), "Call:");
    EXPECT_EQ(h.Text(21, 42, 5), "Grid:");
    EXPECT_EQ(h.Text(22, 42, 38), "Schedule contacts                     ");
    EXPECT_EQ(h.Text(19, 48, 10), "__________");
    EXPECT_EQ(h.Row(24), "1Help   2Edit   3       4       5       6       7       8       9       0       ");
  });
  h.Esc();
  h.Then([&] {
    for (int row = 19; row <= 22; ++row) EXPECT_EQ(h.Text(row, 42, 38), std::string(38, ' '));
  });
  h.Exit();
  h.Run();
}

TEST(ScheduleFormTest, FieldRules) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  int beeps = 0;
  auto refused = [&](int more) {
    h.Then([&, more] {
      EXPECT_EQ(h.Beeps(), beeps + more);
      beeps = h.Beeps();
    });
  };
  h.Then([&] { beeps = h.Beeps(); });
  h.Type("10368.1\r");
  h.Then([&] { EXPECT_EQ(h.Text(19, 48, 12), "%10368.10000"); });
  h.Enter();  // an empty call
  refused(1);
  h.Type("w1aw\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(20, 48, 10), "W1AW      ");
    EXPECT_EQ(h.Text(20, 62, 14), "120191   14:05");  // the UTC clock, in the date field
  });
  for (const char* date : {"1304\r", "022991\r"}) {
    h.Type(date);
    refused(1);
  }
  h.Type("70490\r");
  h.Then([&] { EXPECT_EQ(h.Text(20, 62, 8), "07/04/90"); });
  for (const char* time : {"12\r", "960\r", "2400\r"}) {
    h.Type(time);
    refused(1);
  }
  h.Type("930\r");
  h.Then([&] { EXPECT_EQ(h.Text(20, 71, 5), "09:30"); });
  for (const char* grid : {"ZZ12\r", "FN3\r"}) {
    h.Type(grid);
    refused(1);
  }
  h.Enter();  // no grid
  h.Then([&] { EXPECT_EQ(h.Row(25).substr(0, 34), "Schedule contact (\x11\xbd ENTER or N)? "); });
  h.Enter();
  h.Then([&] {
    std::vector<ScheduleRecord> all = Schedules(*h.program);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].frequency, 10368.1);
    EXPECT_EQ(GetText(all[0].call), "W1AW      ");
    EXPECT_EQ(all[0].date, DateToDay(70490));
    EXPECT_EQ(all[0].time, 930);
    EXPECT_EQ(GetText(all[0].grid), "    ");
    // The next schedule starts empty.
    EXPECT_EQ(h.Text(19, 48, 10), "__________");
    EXPECT_EQ(h.Text(20, 48, 28), std::string(28, ' '));
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleFormTest, NKeepsEveryValueAndTheDateStaysSet) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  h.Type("144.2\rW1AW\r120291\r0800\rFN31\r");
  h.Type("N");
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 48, 10), "144.2_____");  // the frequency field again
    EXPECT_EQ(h.Text(20, 48, 28), "W1AW          12/02/91 08:00");
    EXPECT_EQ(h.Text(21, 48, 4), "FN31");
  });
  // Through the fields again: a new call keeps the date and time typed.
  h.Type("\rK2XYZ\r\r\r\r\r");
  h.Then([&] {
    std::vector<ScheduleRecord> all = Schedules(*h.program);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(GetTrimmed(all[0].call), "K2XYZ");
    EXPECT_EQ(all[0].date, DateToDay(120291));
    EXPECT_EQ(all[0].time, 800);
    EXPECT_EQ(GetText(all[0].grid), "FN31");
    EXPECT_EQ(all[0].frequency, 144.2);
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleFormTest, UpGoesBackAField) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  h.Type("50\rW1AW\r");
  h.Key(Key::Ext(scan::Up));  // date -> call
  h.Key(Key::Ext(scan::Up));  // call -> frequency
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 48, 10), "50________");
    EXPECT_EQ(h.Text(20, 48, 10), "W1AW      ");
    EXPECT_EQ(h.Text(20, 62, 14), "12/01/91 14:05");
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleFormTest, DuplicateIsRefusedWithTheMessage) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W1AW", "", "1500");
  TypeSchedule(h, "432.1", "W1AW", "", "1500");
  h.Then([&] {
    EXPECT_EQ(h.Row(25).substr(0, 57),
              "Contact already scheduled, press  \x11\xbd ENTER  to continue. ");
  });
  h.Enter();
  TypeSchedule(h, "432.1", "W1AW", "", "1501");  // the same call at another minute
  h.Then([&] {
    std::vector<ScheduleRecord> all = Schedules(*h.program);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].frequency, 144.2);
    EXPECT_EQ(all[1].time, 1501);
    EXPECT_EQ(h.Text(19, 48, 10), "__________");
  });
  h.Esc();
  h.Exit();
  h.Run();
}

}  // namespace
}  // namespace kelvor::test

namespace kelvor {
namespace {

TEST(ScheduleFormTest, NarrowerFrequencyLeavesNoDigitsOfAnOverflowingOne) {
  test::Harness h;
  h.Setup();
  h.Key(FKey(5));
  h.Type("10368.1\r");
  h.Key(Key::Ext(scan::Up));  // from the call back to the frequency
  h.Type("50\r");
  h.Then([&] { EXPECT_EQ(h.Text(19, 48, 14), "  50.00000    "); });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(ScheduleFormTest, FrequencyFieldAfterAnOverflowShowsOnlyTheFrequency) {
  test::Harness h;
  h.Setup();
  h.Key(FKey(5));
  h.Type("10368.1\r");
  h.Then([&] { EXPECT_EQ(h.Text(19, 48, 14), "%10368.10000  "); });
  h.Key(Key::Ext(scan::Up));  // from the call back to the frequency
  h.Then([&] { EXPECT_EQ(h.Text(19, 48, 14), "10368.1___    "); });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

}  // namespace
}  // namespace kelvor
