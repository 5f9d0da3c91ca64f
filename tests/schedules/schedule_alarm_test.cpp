// The alarm on the simulated platform: schedules typed into the form, the
// virtual clock moved on while the form waits.
#include <gtest/gtest.h>

#include "contest/core/calendar.h"
#include "contest/core/records.h"
#include "schedules/schedule_script.h"

namespace kelvor::test {
namespace {

constexpr double kMinute = 60;

int AlarmSounds(const Harness& h) {
  int n = 0;
  for (const auto& t : h.sim.speaker.tones) n += t.hz == 800;
  return n / 10;  // ten 800 Hz tones an alarm
}

std::string Line(const std::string& call, const std::string& label, const std::string& freq,
                 const std::string& grid = "    ") {
  std::string c = call;
  c.resize(10, ' ');
  return " " + c + " scheduled for contact " + label + " on " + freq + " " + grid;
}

TEST(ScheduleAlarmTest, StagesAt1057) {
  Harness h;
  StartAt(h, {1991, 12, 1, 10, 56, 30});
  h.Setup();
  h.Key(FKey(5));
  for (const char* t : {"1057", "1058", "1059", "1102", "1103", "1107", "1112", "1113"})
    TypeSchedule(h, "144.2", std::string("W") + t, "", t);
  h.sim.keyboard.Pause(40);
  h.Then([&] {
    EXPECT_EQ(h.Text(10, 9, 22), "\xc9 Scheduled Contacts \xcd");
    EXPECT_EQ(AlarmWindowLines(h, 10, 5),
              (std::vector<std::string>{Line("W1057", "NOW!    ", "144.2000"),
                                        Line("W1058", "in 1min ", "144.2000"),
                                        Line("W1102", "in 5min ", "144.2000"),
                                        Line("W1107", "in 10min", "144.2000"),
                                        Line("W1112", "in 15min", "144.2000")}));
  });
  h.Type(" ");
  h.Then([&] {
    EXPECT_EQ(ScheduleCalls(*h.program),
              (std::vector<std::string>{"W1058", "W1059", "W1102", "W1103", "W1107", "W1112",
                                        "W1113"}));
  });
  h.Esc();
  h.Exit();
  h.Run();
  EXPECT_EQ(AlarmSounds(h), 1);
}

TEST(ScheduleAlarmTest, StagesAt2350ReachIntoTheNextDay) {
  Harness h;
  StartAt(h, {1991, 12, 1, 23, 49, 30});
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "50.125", "W1TODAY", "120191", "0000");  // the same hour, today
  TypeSchedule(h, "50.125", "W1FIVE", "120191", "2355");
  TypeSchedule(h, "432.1", "W1TEN", "120291", "0000");
  TypeSchedule(h, "1296.1", "W1FIFTEEN", "120291", "0005", "FN42");
  TypeSchedule(h, "0", "W1SIXTEEN", "120291", "0006");
  h.sim.keyboard.Pause(40);
  h.Then([&] {
    EXPECT_EQ(AlarmWindowLines(h, 10, 3),
              (std::vector<std::string>{Line("W1FIVE", "in 5min ", "50.12500"),
                                        Line("W1TEN", "in 10min", "432.1000"),
                                        Line("W1FIFTEEN", "in 15min", "1296.100", "FN42")}));
    EXPECT_EQ(h.Text(14, 9, 2), "\xc8\xcd");  // the bottom border under three lines
  });
  h.Type(" ");
  h.Then([&] { EXPECT_EQ(Schedules(*h.program).size(), 5u); });
  h.Esc();
  h.Exit();
  h.Run();
  EXPECT_EQ(AlarmSounds(h), 1);
}

TEST(ScheduleAlarmTest, ScheduleWatchedFrom1349IsAnnouncedFiveTimesThenGone) {
  Harness h;
  StartAt(h, {1991, 12, 1, 13, 48, 30});
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W1AW", "", "1405", "FN31");
  struct Stage {
    double pause;  // from the last alarm to a few seconds after the next
    const char* label;
  } stages[] = {{95, "in 15min"}, {5 * kMinute, "in 10min"}, {5 * kMinute, "in 5min "},
                {4 * kMinute, "in 1min "}, {kMinute, "NOW!    "}};
  int expected = 0;
  for (const Stage& s : stages) {
    h.sim.keyboard.Pause(s.pause);
    ++expected;
    h.Then([&h, s, expected] {
      EXPECT_EQ(AlarmSounds(h), expected) << s.label;
      EXPECT_EQ(AlarmWindowLines(h, 12, 1),
                (std::vector<std::string>{Line("W1AW", s.label, "144.2000", "FN31")}));
    });
    h.Type(" ");
  }
  h.Then([&] { EXPECT_TRUE(Schedules(*h.program).empty()); });
  h.sim.keyboard.Pause(20 * kMinute);  // nothing more to announce
  h.Esc();
  h.Exit();
  h.Run();
  EXPECT_EQ(AlarmSounds(h), 5);
}

TEST(ScheduleAlarmTest, SchedulesOfOneMinuteInCallOrder) {
  Harness h;
  StartAt(h, {1991, 12, 1, 14, 5, 30});
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W2BBB", "", "1406");
  TypeSchedule(h, "432.1", "W1AAA", "", "1406");
  h.sim.keyboard.Pause(40);
  h.Then([&] {
    EXPECT_EQ(AlarmWindowLines(h, 11, 2),
              (std::vector<std::string>{Line("W1AAA", "NOW!    ", "432.1000"),
                                        Line("W2BBB", "NOW!    ", "144.2000")}));
  });
  h.Type(" ");
  h.Then([&] { EXPECT_TRUE(Schedules(*h.program).empty()); });
  h.Esc();
  h.Exit();
  h.Run();
}

TEST(ScheduleAlarmTest, TwentyDueAtOnceListsSixteenAndDeletesAll) {
  Harness h;
  StartAt(h, {1991, 12, 1, 14, 5, 30});
  h.Setup();
  h.Key(FKey(5));
  for (int i = 0; i < 20; ++i) TypeSchedule(h, "", "K1" + std::to_string(100 + i), "", "1406");
  h.sim.keyboard.Pause(40);
  h.Then([&] {
    std::vector<std::string> lines = AlarmWindowLines(h, 4, 16);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.front(), Line("K1100", "NOW!    ", "00.00000"));
    EXPECT_EQ(lines.back(), Line("K1115", "NOW!    ", "00.00000"));
    EXPECT_EQ(h.Text(21, 9, 2), "\xc8\xcd");
  });
  h.Type(" ");
  h.Then([&] { EXPECT_TRUE(Schedules(*h.program).empty()); });
  h.Esc();
  h.Exit();
  h.Run();
  EXPECT_EQ(AlarmSounds(h), 1);
}

TEST(ScheduleAlarmTest, MissedCheckAtStartUpListsPastSchedulesAndKeepsThem) {
  const LocalTime at1400 = {1991, 12, 1, 14, 0, 0};
  Harness first;
  StartAt(first, at1400);
  first.Setup();
  first.Key(FKey(5));
  TypeSchedule(first, "144.2", "W1PAST", "", "1300");
  TypeSchedule(first, "144.2", "W1NOW", "", "1400");
  TypeSchedule(first, "144.2", "W1LATER", "", "1500");
  TypeSchedule(first, "144.2", "W1OLD", "113091", "2359");
  first.Esc();
  first.Exit();
  first.Run();
  first.program.reset();

  Harness h;
  StartAt(h, at1400);
  h.options.dataDir = first.dir.path();
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(AlarmWindowLines(h, 10, 3),
              (std::vector<std::string>{Line("W1OLD", "MISSED! ", "144.2000"),
                                        Line("W1PAST", "MISSED! ", "144.2000"),
                                        Line("W1NOW", "MISSED! ", "144.2000")}));
  });
  h.Pause(1);  // the operator reads it
  h.Type(" ");
  h.Then([&] {
    EXPECT_EQ(ScheduleCalls(*h.program),
              (std::vector<std::string>{"W1OLD", "W1PAST", "W1NOW", "W1LATER"}));
  });
  h.Exit();
  h.Run();
  EXPECT_EQ(AlarmSounds(h), 1);
}

TEST(ScheduleAlarmTest, WindowGivesBackAHalfTypedFormExactly) {
  Harness h;
  StartAt(h, {1991, 12, 1, 14, 5, 30});
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W1DUE", "", "1406");
  h.Type("432.1\r");
  h.Type("K1AB");
  std::string before;
  CursorState cursor;
  h.Then([&] {
    before = h.Snapshot().substr(2 * kCols);  // row 1 holds the running clock
    cursor = h.program->screen.cells.cursor;
  });
  h.sim.keyboard.Pause(40);
  h.Then([&] {
    EXPECT_EQ(AlarmWindowLines(h, 12, 1),
              (std::vector<std::string>{Line("W1DUE", "NOW!    ", "144.2000")}));
    EXPECT_NE(h.Snapshot().substr(2 * kCols), before);
  });
  h.Type(" ");
  h.Then([&] {
    EXPECT_EQ(h.Snapshot().substr(2 * kCols), before);
    EXPECT_EQ(h.program->screen.cells.cursor, cursor);
    EXPECT_EQ(h.Text(20, 48, 10), "K1AB______");
  });
  h.Type("C\r\r1500\r\r\r");
  h.Then([&] {
    std::vector<ScheduleRecord> all = Schedules(*h.program);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(GetTrimmed(all[0].call), "K1ABC");
    EXPECT_EQ(all[0].frequency, 432.1);
    EXPECT_EQ(all[0].time, 1500);
    EXPECT_EQ(all[0].date, DateToDay(120191));
  });
  h.Esc();
  h.Exit();
  h.Run();
}

// The keys of one contact on the logging form: band, mode, call, grid and
// the Enter that logs it.
std::string ContactKeys(const std::string& call) { return "B\r\r" + call + "\rFN31\r\r"; }

// The calls of the log text's lines (46 characters and CR LF each).
std::vector<std::string> LoggedCalls(const Harness& h) {
  const std::string text = ReadFile(h.File("TEST.DT5"));
  std::vector<std::string> calls;
  for (size_t at = 0; at + 48 <= text.size(); at += 48)
    calls.push_back(TrimRight(text.substr(at + 17, 10)));
  return calls;
}

// Typing at 50 to 300 ms a key, with the minute of a schedule falling
// between any two keys of the contact: every key reaches the form, the
// contact is logged whole, and the window comes up once the typing stops.
TEST(ScheduleAlarmTest, TypingAcrossTheMinuteLosesNoKey) {
  const double kGaps[] = {0.05, 0.3, 0.12, 0.22, 0.08, 0.17};
  const double kMinuteAt = 1010;  // 14:06:00 on the clock of a start at 14:05:50
  for (const std::string call : {"K6ZHA", "W2ALRM/P"}) {
    const std::string keys = ContactKeys(call);
    for (size_t split = 1; split < keys.size(); ++split) {
      SCOPED_TRACE(call + ", the minute before key " + std::to_string(split));
      Harness h;
      StartAt(h, {1991, 12, 1, 14, 5, 50});
      h.Setup();
      h.Key(FKey(5));
      TypeSchedule(h, "144.2", "W1DUE", "", "1406");
      h.Esc();
      // Key `split` comes just after the minute, the others around it.
      std::vector<double> at(keys.size());
      at[split] = kMinuteAt + 0.02;
      for (size_t i = split; i-- > 0;) at[i] = at[i + 1] - kGaps[i % 6];
      for (size_t i = split + 1; i < keys.size(); ++i) at[i] = at[i - 1] + kGaps[i % 6];
      h.Then([&] { ASSERT_LT(h.sim.clock.Seconds(), at[0]) << "the typing starts later"; });
      for (size_t i = 0; i < keys.size(); ++i)
        h.sim.keyboard.TypeAt(at[i], Key::Char(uint8_t(keys[i])));
      h.Pause(3);
      h.Then([&] {
        EXPECT_EQ(AlarmWindowLines(h, 12, 1),
                  (std::vector<std::string>{Line("W1DUE", "NOW!    ", "144.2000")}));
      });
      h.Type(" ");
      h.Then([&] { EXPECT_TRUE(Schedules(*h.program).empty()); });
      h.Exit();
      h.Run();
      EXPECT_EQ(LoggedCalls(h), std::vector<std::string>{call});
      EXPECT_EQ(AlarmSounds(h), 1);
    }
  }
}

// A pause in the typing lets the window come up; a key typed at once after
// it (the operator typing on, not answering) goes into the field, and the
// window comes back at the next pause, sounding no second time.
TEST(ScheduleAlarmTest, AKeyTypedAsTheWindowComesUpIsTheField) {
  Harness h;
  StartAt(h, {1991, 12, 1, 14, 5, 58});
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W1DUE", "", "1406");
  h.Esc();
  h.Type("B\r\rK6");
  // The minute at 1002, a second without keys, the window up at about
  // 1003: the next key comes 0.2 s after it.
  h.Pause(3.2);
  h.Then([&] {
    ASSERT_LT(h.sim.clock.Seconds(), 1003.5) << "the window came up later than the script expects";
    EXPECT_EQ(AlarmWindowLines(h, 12, 1),
              (std::vector<std::string>{Line("W1DUE", "NOW!    ", "144.2000")}));
  });
  h.Type("Z");
  h.Then([&] {
    EXPECT_EQ(h.ScreenText().find("Scheduled Contacts"), std::string::npos);
    EXPECT_EQ(h.Text(20, 8, 10), "K6Z_______");
  });
  h.Type("HA\rFN31\r\r");
  h.Pause(3);
  h.Then([&] {
    EXPECT_EQ(AlarmWindowLines(h, 12, 1),
              (std::vector<std::string>{Line("W1DUE", "NOW!    ", "144.2000")}));
  });
  h.Type(" ");
  h.Then([&] { EXPECT_EQ(h.ScreenText().find("Scheduled Contacts"), std::string::npos); });
  h.Exit();
  h.Run();
  EXPECT_EQ(LoggedCalls(h), std::vector<std::string>{"K6ZHA"});
  EXPECT_EQ(AlarmSounds(h), 1);
}

}  // namespace
}  // namespace kelvor::test
