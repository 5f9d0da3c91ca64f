// A workstation whose question or alarm waits unanswered while another
// logs on the same server: its header clock runs, the schedule alarms of
// the next minutes still come, and the other's contact is on the score
// table when the window is gone.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "app/logging_script.h"
#include "app/workstation.h"
#include "schedules/schedule_script.h"
#include "screens/schedules/schedule_format.h"
#include "support/server_query.h"

namespace kelvor::test {
namespace {

std::string AlarmLine(const std::string& label) {
  return " W1AW       scheduled for contact " + label + " on 144.2000     ";
}

std::string HeaderClock(Harness& h) { return h.Text(1, 23, 8); }

TEST(WaitingWorkstation, AQuestionLeftOpenKeepsTheClockAndTheOthersContacts) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  h.Key(FKey(10));
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 22), "Exit to DOS (Y or N)? ");
    EXPECT_EQ(HeaderClock(h), "14:05:00");
    ASSERT_EQ(other.Log('B', "K1ABC", "FN31"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Pause(7.5);
  h.Then([&] {
    EXPECT_EQ(HeaderClock(h), "14:05:07");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(h.Text(25, 1, 22), "Exit to DOS (Y or N)? ");  // still asked
  });
  h.Type("n");
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1")); });
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(),
            "FM05 NC B 4 FN31 K1ABC      11/29/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n");
}

// The "in 1min" window left up from 14:06 to past 14:07: the clock runs
// under it, the "NOW!" alarm joins it with its sound, and once it is
// answered the table shows the contact another workstation logged meanwhile.
TEST(WaitingWorkstation, AnUnansweredAlarmKeepsTheClockTheAlarmsAndTheOthersContacts) {
  LogHarness h;
  StartAt(h, {1991, 12, 1, 14, 5, 30});
  h.OnServer();
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  h.Key(FKey(5));
  TypeSchedule(h, "144.2", "W1AW", "", "1407");
  h.Esc();
  h.Pause(40);  // 14:06:10
  size_t tones = 0;
  h.Then([&] {
    EXPECT_EQ(AlarmWindowLines(h, AlarmWindowTop(1), 1)[0], AlarmLine("in 1min "));
    tones = h.sim.speaker.tones.size();
    ASSERT_EQ(other.Log('B', "K1ABC", "FN31"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Pause(60.5);  // 14:07:10.5, nothing answered
  h.Then([&] {
    EXPECT_EQ(HeaderClock(h), "14:07:10");
    EXPECT_EQ(AlarmWindowLines(h, AlarmWindowTop(2), 2),
              (std::vector<std::string>{AlarmLine("in 1min "), AlarmLine("NOW!    ")}));
    EXPECT_GT(h.sim.speaker.tones.size(), tones) << "the NOW! alarm made no sound";
  });
  h.Type(" ");
  h.Then([&] {
    EXPECT_EQ(h.ScreenText().find("Scheduled Contacts"), std::string::npos);
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM05 NC B 4 FN31 K1ABC      11/29/91 14:05 ADD\r\n");
}

// The station's own server process stopped at "Log contact": Ctrl-C, typed
// while the program waits for the answer, is taken by that wait, which
// gives up (status 20) with the server still stopped and the entry on the
// form, not kept to wait for the server (the operator chose to give up);
// logging it again once the server answers logs it once.
TEST(WaitingWorkstation, CtrlCGivesUpTheWaitOnAHungServerAndKeepsTheEntry) {
  LogHarness h;
  h.OnServer();
  h.Setup();
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  h.Type("B\r\rW1AW\rFN42\r");
  int backend = 0;
  h.Then([&] {
    backend = std::atoi(ServerValue(h.storeUri,
                                    "SELECT pid FROM pg_stat_activity WHERE datname ="
                                    " current_database() AND application_name = 'kelvor'")
                            .c_str());
    ASSERT_GT(backend, 0);
    ASSERT_EQ(kill(backend, SIGSTOP), 0);
  });
  h.Enter();  // "Log contact": the server process does not answer
  h.sim.keyboard.TypeWhileBusy(Key::Char(3));
  h.Then([&] {
    EXPECT_EQ(h.sim.keyboard.interruptsTaken, 1);
    EXPECT_EQ(h.Text(24, 1, 20), "20) Database server ") << h.ScreenText();
    EXPECT_EQ(h.Text(20, 8, 10), "W1AW      ");
    EXPECT_EQ(h.Text(21, 8, 4), "FN42");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    kill(backend, SIGCONT);
  });
  h.Enter();  // the message read: back on the entry's last field
  h.Enter();  // the grid as it is
  h.Enter();  // "Log contact" once more, the server answering again
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  if (backend > 0) kill(backend, SIGCONT);
  EXPECT_EQ(h.ContactLines(),
            "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n");
}

}  // namespace
}  // namespace kelvor::test
