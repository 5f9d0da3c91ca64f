// The schedule list (F2 in the schedule form) on the simulated platform.
#include <gtest/gtest.h>

#include <cctype>

#include "contest/core/records.h"
#include "schedules/schedule_script.h"

namespace kelvor::test {
namespace {

const char* const kEnd = "<END OF SCHEDULE FILE>";

// Schedules "K1Axx" at 15:00, 15:01, ... of 12/02/91, xx counting from 01.
std::string Call(int i) { return "K1A" + std::string(i < 10 ? "0" : "") + std::to_string(i); }
void TypeSchedules(Harness& h, int count) {
  for (int i = 1; i <= count; ++i) TypeSchedule(h, "144.2", Call(i), "120291", std::to_string(1500 + i - 1));
}

// Calls shown on the list's rows 4..15 (blank rows give "").
std::vector<std::string> ListedCalls(const Harness& h) {
  std::vector<std::string> calls;
  for (int row = 4; row <= 15; ++row) {
    if (!std::isdigit(static_cast<unsigned char>(h.Text(row, 43, 1)[0]))) continue;
    std::string call = h.Text(row, 58, 10);
    while (!call.empty() && call.back() == ' ') call.pop_back();
    if (!call.empty()) calls.push_back(call);
  }
  return calls;
}
std::vector<std::string> Calls(int from, int to) {
  std::vector<std::string> calls;
  for (int i = from; i <= to; ++i) calls.push_back(Call(i));
  return calls;
}
// What the list covers: rows 3..15 of the right-hand panel.
std::string Panel(const Harness& h) {
  std::string s;
  for (int row = 3; row <= 15; ++row) s += h.Text(row, 42, 38) + "\n";
  return s;
}
int HighlightedRow(const Harness& h) {
  int found = 0;
  for (int row = 4; row <= 15; ++row)
    if (h.Attr(row, 43) == kListHighlight) found = found ? -1 : row;
  return found;
}

TEST(ScheduleListTest, EmptyFileDoesNotOpen) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  int beeps = 0;
  h.Then([&] { beeps = h.Beeps(); });
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Beeps(), beeps + 1);
    EXPECT_EQ(h.Text(19, 48, 10), "__________");  // back in the frequency field
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, LayoutOfOnePartialPage) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "10368.1", "W1AW", "120291", "0905");
  TypeSchedule(h, "", "K2XY", "120291", "0905");
  std::string map;
  h.Then([&] { map = Panel(h); });
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 42, 38), " Date     Time  Call        Frequency ");
    EXPECT_EQ(h.Text(4, 43, 37), "12/02/91 09:05 K2XY          0.00000 ");
    // An overflowing frequency is cut at the panel's edge; the frame stays.
    EXPECT_EQ(h.Text(5, 43, 37), "12/02/91 09:05 W1AW       %10368.1000");
    EXPECT_EQ(h.Text(6, 43, 37), std::string(kEnd) + std::string(15, ' '));
    EXPECT_EQ(h.Text(7, 43, 37), std::string(37, ' '));
    EXPECT_EQ(HighlightedRow(h), 4);
    EXPECT_EQ(h.Attr(5, 43), kListLine);
    EXPECT_EQ(h.Row(24), "1Help   2Edit   3Del    4       5       6       7       8       9       0       ");
  });
  h.Key(Key::Ext(scan::PgDn));  // to the last schedule of a partial page
  h.Then([&] { EXPECT_EQ(HighlightedRow(h), 5); });
  h.Key(Key::Ext(scan::PgUp));  // no earlier page: to the top line
  h.Then([&] { EXPECT_EQ(HighlightedRow(h), 4); });
  h.Esc();
  h.Then([&] {
    EXPECT_EQ(Panel(h), map);  // the map panel is back
    EXPECT_EQ(h.Row(24), "1Help   2Edit   3       4       5       6       7       8       9       0       ");
    EXPECT_EQ(ScheduleCalls(*h.program), (std::vector<std::string>{"K2XY", "W1AW"}));
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, TwelveSchedulesPageOnTheLastOne) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedules(h, 12);
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), Calls(1, 12));
    EXPECT_EQ(HighlightedRow(h), 4);
  });
  for (int i = 0; i < 11; ++i) h.Key(Key::Ext(scan::Down));
  h.Then([&] { EXPECT_EQ(HighlightedRow(h), 15); });
  h.Key(Key::Ext(scan::Down));
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), Calls(12, 12));
    EXPECT_EQ(HighlightedRow(h), 4);
    EXPECT_EQ(h.Text(5, 43, 22), kEnd);
  });
  int beeps = 0;
  h.Then([&] { beeps = h.Beeps(); });
  h.Key(Key::Ext(scan::Down));  // nothing after the last
  h.Then([&] { EXPECT_EQ(h.Beeps(), beeps + 1); });
  h.Key(Key::Ext(scan::Up));
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), Calls(1, 12));
    EXPECT_EQ(HighlightedRow(h), 15);
  });
  h.Esc();
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, ThirtySchedulesPageAsOneToTwelveTwelveToTwentyThreeAndOn) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedules(h, 30);
  h.Key(FKey(2));
  h.Key(Key::Ext(scan::PgDn));
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), Calls(12, 23));
    EXPECT_EQ(HighlightedRow(h), 4);
  });
  h.Key(Key::Ext(scan::PgDn));
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), Calls(23, 30));
    EXPECT_EQ(h.Text(12, 43, 22), kEnd);
    EXPECT_EQ(HighlightedRow(h), 4);
  });
  h.Key(Key::Ext(scan::PgDn));
  h.Then([&] { EXPECT_EQ(HighlightedRow(h), 11); });
  int beeps = 0;
  h.Then([&] { beeps = h.Beeps(); });
  h.Key(Key::Ext(scan::PgDn));
  h.Then([&] { EXPECT_EQ(h.Beeps(), beeps + 1); });
  h.Key(Key::Ext(scan::PgUp));
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), Calls(12, 23));
    EXPECT_EQ(HighlightedRow(h), 15);
  });
  h.Key(Key::Ext(scan::Up));
  h.Then([&] { EXPECT_EQ(HighlightedRow(h), 14); });
  h.Key(Key::Ext(scan::PgUp));
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), Calls(1, 12));
    EXPECT_EQ(HighlightedRow(h), 15);
  });
  h.Key(Key::Ext(scan::PgUp));
  h.Then([&] {
    EXPECT_EQ(HighlightedRow(h), 4);
    beeps = h.Beeps();
  });
  h.Key(Key::Ext(scan::PgUp));
  h.Key(Key::Ext(scan::Up));
  h.Then([&] { EXPECT_EQ(h.Beeps(), beeps + 2); });
  h.Esc();
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, EditHandsTheScheduleBackAndEscLosesIt) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "432.1", "W1AW", "120291", "0905", "FN31");
  TypeSchedule(h, "144.2", "K2XY", "120291", "1000");
  h.Type("50");  // half-typed frequency, replaced by the schedule handed back
  h.Key(FKey(2));
  h.Key(FKey(2));  // Edit the first line
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 48, 10), "432.1_____");  // the frequency field again
    EXPECT_EQ(h.Text(20, 48, 28), "W1AW          12/02/91 09:05");
    EXPECT_EQ(h.Text(21, 48, 4), "FN31");
    EXPECT_EQ(ScheduleCalls(*h.program), (std::vector<std::string>{"K2XY"}));
  });
  h.Esc();
  h.Then([&] { EXPECT_EQ(ScheduleCalls(*h.program), (std::vector<std::string>{"K2XY"})); });
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, HandedBackFrequencyLeavesNoDigitsOfAnOverflowingOne) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "50", "W1AW", "120291", "0905");
  h.Type("10368.1\r");
  h.Then([&] { EXPECT_EQ(h.Text(19, 48, 14), "%10368.10000  "); });
  h.Key(FKey(2));  // from the call field
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Text(20, 48, 10), "W1AW______");  // back in the call field
    EXPECT_EQ(h.Text(19, 48, 14), "  50.00000    ");
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, EditedScheduleIsStoredAgainWhenConfirmed) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "432.1", "W1AW", "120291", "0905", "FN31");
  h.Key(FKey(2));
  h.Key(FKey(2));
  h.Type("\r\r\r1015\r\r\r");  // keep all but the time
  h.Then([&] {
    std::vector<ScheduleRecord> all = Schedules(*h.program);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(GetTrimmed(all[0].call), "W1AW");
    EXPECT_EQ(all[0].time, 1015);
    EXPECT_EQ(all[0].frequency, 432.1);
    EXPECT_EQ(GetText(all[0].grid), "FN31");
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, DelAsksFirst) {
  Harness h;
  StartAt(h, kSunday1405);
  h.Setup();
  h.Key(FKey(5));
  TypeSchedules(h, 3);
  std::string map;
  h.Then([&] { map = Panel(h); });
  h.Key(FKey(2));
  h.Key(Key::Ext(scan::Down));
  h.Key(FKey(3));
  h.Then([&] { EXPECT_EQ(h.Row(25).substr(0, 23), "Are you sure (Y or N)? "); });
  h.Type("n");
  h.Then([&] {
    EXPECT_EQ(ScheduleCalls(*h.program), Calls(1, 3));
    EXPECT_EQ(HighlightedRow(h), 5);  // the list stays open
  });
  h.Key(FKey(3));
  h.Type("Y");
  h.Then([&] {
    EXPECT_EQ(ScheduleCalls(*h.program), (std::vector<std::string>{Call(1), Call(3)}));
    EXPECT_EQ(Panel(h), map);  // the list has closed
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, ScheduleDeletedByTheAlarmUnderTheList) {
  Harness h;
  StartAt(h, {1991, 12, 1, 14, 5, 30});
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W1DUE", "", "1406");
  TypeSchedule(h, "144.2", "W2LATE", "", "1430");
  TypeSchedule(h, "144.2", "W3LATE", "", "1440");
  h.Key(FKey(2));
  h.sim.keyboard.Pause(40);  // the alarm deletes W1DUE, still on the page
  h.Type(" ");
  int beeps = 0;
  h.Then([&] {
    EXPECT_EQ(ListedCalls(h), (std::vector<std::string>{"W1DUE", "W2LATE", "W3LATE"}));
    EXPECT_EQ(ScheduleCalls(*h.program), (std::vector<std::string>{"W2LATE", "W3LATE"}));
    beeps = h.Beeps();
  });
  h.Key(FKey(3));
  h.Type("y");  // Del of a schedule that has gone: the page is read again
  h.Then([&] {
    EXPECT_EQ(h.Beeps(), beeps + 2);  // the question's beep, then the refusal
    EXPECT_EQ(ListedCalls(h), (std::vector<std::string>{"W2LATE", "W3LATE"}));
    EXPECT_EQ(h.Text(6, 43, 22), kEnd);
    EXPECT_EQ(HighlightedRow(h), 4);
    EXPECT_EQ(ScheduleCalls(*h.program), (std::vector<std::string>{"W2LATE", "W3LATE"}));
  });
  h.Key(FKey(2));  // Edit still works on what remains
  h.Then([&] {
    EXPECT_EQ(h.Text(20, 48, 10), "W2LATE    ");
    EXPECT_EQ(ScheduleCalls(*h.program), (std::vector<std::string>{"W3LATE"}));
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, EditOfTheLastScheduleGoneClosesTheList) {
  Harness h;
  StartAt(h, {1991, 12, 1, 14, 5, 30});
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W1DUE", "", "1406");
  std::string map;
  h.Then([&] { map = Panel(h); });
  h.Key(FKey(2));
  h.sim.keyboard.Pause(40);
  h.Type(" ");
  int beeps = 0;
  h.Then([&] { beeps = h.Beeps(); });
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Beeps(), beeps + 1);
    EXPECT_EQ(Panel(h), map);  // closed
    EXPECT_EQ(h.Text(19, 48, 10), "__________");         // nothing handed back
    EXPECT_EQ(h.Text(20, 48, 10), std::string(10, ' '));
  });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleListTest, PageReadFromAScheduleTheAlarmDeleted) {
  Harness h;
  StartAt(h, {1991, 12, 1, 14, 5, 30});
  h.Setup();
  h.Key(FKey(5));
  for (int i = 1; i <= 11; ++i) TypeSchedule(h, "", Call(i), "", std::to_string(1300 + i));
  TypeSchedule(h, "", "W1DUE", "", "1406");  // the page's last line
  TypeSchedule(h, "", "W2LATE", "", "1500");
  h.Key(FKey(2));
  for (int i = 0; i < 11; ++i) h.Key(Key::Ext(scan::Down));
  h.sim.keyboard.Pause(40);
  h.Type(" ");
  int beeps = 0;
  h.Then([&] {
    EXPECT_EQ(HighlightedRow(h), 15);
    EXPECT_EQ(h.Text(15, 58, 5), "W1DUE");
    beeps = h.Beeps();
  });
  h.Key(Key::Ext(scan::Down));  // the next page would start from W1DUE
  h.Then([&] {
    EXPECT_EQ(h.Beeps(), beeps + 1);
    EXPECT_EQ(ListedCalls(h), (std::vector<std::string>{"W2LATE"}));  // now 12th of 12
    EXPECT_EQ(HighlightedRow(h), 4);
    EXPECT_EQ(h.Text(5, 43, 22), kEnd);
  });
  h.Key(Key::Ext(scan::Up));
  h.Then([&] {
    std::vector<std::string> first = Calls(1, 11);
    first.push_back("W2LATE");
    EXPECT_EQ(ListedCalls(h), first);
    EXPECT_EQ(HighlightedRow(h), 15);
  });
  h.Esc();
  h.Esc();
  h.Exit();
  h.Run();
}

}  // namespace
}  // namespace kelvor::test
