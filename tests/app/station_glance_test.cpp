// The workstations of a contest on the server at a glance (Shift-F9): the
// screen follows the others' band changes and contacts while it is open,
// a killed workstation is shown not reachable and on no band, a name that
// is no text is shown escaped; an entry on a band and mode another
// workstation is on is told (and asked under rules that ask); a clock off
// the server's is shown, and above a minute asked about before the stamp.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/band_claim.h"
#include "app/logging_script.h"
#include "app/radio.h"
#include "app/station_glance.h"
#include "app/station_status.h"
#include "app/workstation.h"
#include "contest/core/config_file.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "storage/child_process.h"

namespace kelvor::test {
namespace {

// Another workstation of the contest, moved and logging through the
// program's own routines: the band claim of a new entry, the contact told.
class TeamStation {
 public:
  // `room`: the directory it runs in, under a fresh one (its name shows).
  TeamStation(const std::string& uri, const std::string& room, const std::string& op = "") {
    h_.options.dataDir = h_.dir / room;
    std::filesystem::create_directories(h_.options.dataDir);
    store_ = ConnectTo(uri);
    h_.options.store = store_;
    h_.sim.rigOn = true;
    p_ = OpenStation(h_.sim.devices(), h_.options, "FM05");
    ListenToRadio(*p_);
    if (!op.empty()) SetText(p_->config.operatorCall, op);
  }
  void TuneRadio(int64_t hz) {
    h_.sim.rig.Tune(hz, RigMode::kCW);
    h_.sim.events.Dispatch();
  }
  void OnBand(char band, uint8_t mode) {
    p_->form.entry.band = band;
    p_->form.entry.mode = mode;
    ASSERT_TRUE(ClaimBand(*p_));
  }
  void Log(const std::string& call, const std::string& grid) {
    const QsoRecord q = MakeQso("FM05", p_->form.entry.band, grid, call, 33570, 1405,
                                p_->form.entry.mode, "NC");
    ASSERT_EQ(LogEntry(*p_, q), EntryOutcome::kLogged);
    TellContact(*p_, q);
  }
  // Its session's process on the server.
  std::string BackendPid() {
    pg::Result r;
    EXPECT_EQ(store_->Session().Run("SELECT pg_backend_pid()", {}, &r, true), 0);
    return std::to_string(r.Int(0, 0));
  }
  Program& program() { return *p_; }

 private:
  Harness h_;
  std::shared_ptr<PgBackend> store_;
  std::unique_ptr<Program> p_;
};

// Waits (in real time, however loaded the machine) until the server says
// the workstation in `room` is reachable or not.
bool ServerSays(const std::string& uri, const std::string& room, bool reachable) {
  auto board = ConnectTo(uri);
  for (int i = 0; i < 3000; ++i) {
    std::vector<StationSeen> all;
    if (board->ReadStations("TEST", all) != 0) return false;
    for (const StationSeen& s : all)
      if (s.status.workstation.ends_with(room) && s.reachable == reachable) return true;
    usleep(20 * 1000);
  }
  return false;
}

// The screen row holding `text`; 0 for none.
int RowWith(const Harness& h, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (h.Row(row).find(text) != std::string::npos) return row;
  return 0;
}

bool Holds(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

const std::string k144 = BandText(BandIndex('B')), k222 = BandText(BandIndex('C')),
                  k432 = BandText(BandIndex('D'));

TEST(StationGlance, FollowsTheOthersBandChangesAndContactsWhileOpen) {
  LogHarness h;
  h.OnServer();
  TeamStation b(h.storeUri, "band-b", "K1OP"), c(h.storeUri, "odd\x01name");
  h.Setup();
  h.Then([&] {
    b.TuneRadio(144'050'000);
    b.OnBand('B', mode::kCw);
    c.OnBand('D', mode::kSsb);
  });
  h.Key(ShiftFKey(9));
  h.Then([&] {
    const int rb = RowWith(h, "band-b"), rc = RowWith(h, "odd\\x01name");
    ASSERT_GT(rb, 0) << h.ScreenText();
    ASSERT_GT(rc, 0) << h.ScreenText();
    EXPECT_TRUE(Holds(h.Row(rb), "op K1OP"));
    EXPECT_FALSE(Holds(h.Row(rb), "NOT REACHABLE"));
    EXPECT_TRUE(Holds(h.Row(rb + 1), k144 + " CW     144.050")) << h.Row(rb + 1);
    EXPECT_TRUE(Holds(h.Row(rc + 1), k432 + " SSB")) << h.Row(rc + 1);
    EXPECT_EQ(h.ScreenText().find('\x01'), std::string::npos);  // the byte itself never
    EXPECT_GT(RowWith(h, "(this one)"), 0);
    // While it is open: B goes to 222 MHz, C logs a contact.
    b.TuneRadio(222'100'000);
    b.OnBand('C', mode::kCw);
    c.Log("K1ABC", "FN31");
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    const int rb = RowWith(h, "band-b"), rc = RowWith(h, "odd\\x01name");
    ASSERT_GT(rb, 0);
    ASSERT_GT(rc, 0);
    EXPECT_TRUE(Holds(h.Row(rb + 1), k222 + " CW     222.100")) << h.Row(rb + 1);
    EXPECT_FALSE(Holds(h.Row(rb + 1), k144));
    // Its last contact and time, and one contact in the last 10 and 60 minutes.
    EXPECT_TRUE(Holds(h.Row(rc + 1), "K1ABC      14:05       1      1")) << h.Row(rc + 1);
  });
  h.Esc();
  h.Then([&] {
    // The logging screen as it was, the counts of what came meanwhile drawn.
    EXPECT_EQ(RowWith(h, "band-b"), 0);
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("1", "2", "1", "2"));  // 432 MHz: 2 points
    EXPECT_TRUE(Holds(h.Row(24), "4Find"));
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(StationGlance, AKilledWorkstationIsNotReachableAndOnNoBand) {
  LogHarness h;
  h.OnServer();
  const std::string uri = h.storeUri;
  ChildProcess child([uri](ChildProcess& self) {
    TeamStation k(uri, "killed-station");
    k.OnBand('B', mode::kCw);
    self.Send(0);
    self.Hold();
  });
  ASSERT_EQ(child.Receive(), 0);
  h.Setup();
  h.Key(ShiftFKey(9));
  h.Then([&] {
    const int row = RowWith(h, "killed-station");
    ASSERT_GT(row, 0) << h.ScreenText();
    EXPECT_FALSE(Holds(h.Row(row), "NOT REACHABLE"));
    EXPECT_TRUE(Holds(h.Row(row + 1), k144 + " CW "));
    child.Kill();
    // The server ends the killed one's session (and lets its presence go)
    // as it finds the connection closed.
    ASSERT_TRUE(ServerSays(uri, "killed-station", false));
  });
  // No news comes of a death: the screen's own next look shows it.
  h.Pause(kGlanceRefreshSeconds + 0.5);
  h.Then([&] {
    const int row = RowWith(h, "killed-station");
    ASSERT_GT(row, 0);
    EXPECT_TRUE(Holds(h.Row(row), "NOT REACHABLE"));
    EXPECT_TRUE(Holds(h.Row(row + 1), "not reachable"));
    EXPECT_FALSE(Holds(h.Row(row + 1), k144));
  });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// The server ended a workstation's session (its keepalives found the PC
// gone, as after a pulled cable): not reachable, until the workstation,
// on a connection of its own again, tells of itself.
TEST(StationGlance, AWorkstationWhoseSessionEndedIsReachableAgainOnceItTells) {
  LogHarness h;
  h.OnServer();
  TeamStation b(h.storeUri, "band-b");
  h.Setup();
  h.Then([&] { b.OnBand('B', mode::kCw); });
  h.Key(ShiftFKey(9));
  h.Then([&] {
    ASSERT_GT(RowWith(h, "band-b"), 0) << h.ScreenText();
    EXPECT_FALSE(Holds(h.Row(RowWith(h, "band-b")), "NOT REACHABLE"));
    pg::Result r;
    ASSERT_EQ(ConnectTo(h.storeUri)
                  ->Session()
                  .Run("SELECT pg_terminate_backend($1::int4)", {pg::Text(b.BackendPid())}, &r),
              0);
    ASSERT_TRUE(ServerSays(h.storeUri, "band-b", false));
  });
  h.Pause(kGlanceRefreshSeconds + 0.5);
  h.Then([&] {
    const int row = RowWith(h, "band-b");
    EXPECT_TRUE(Holds(h.Row(row), "NOT REACHABLE"));
    b.OnBand('C', mode::kCw);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    const int row = RowWith(h, "band-b");
    EXPECT_FALSE(Holds(h.Row(row), "NOT REACHABLE"));
    EXPECT_TRUE(Holds(h.Row(row + 1), k222 + " CW ")) << h.Row(row + 1);
  });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// An entry on the band and mode another workstation is on: told on row 24
// and logged as any other; under rules that ask, asked first, and No
// leads back to the band.
struct ClaimCase {
  const char* name;
  const char* rules;  // null: the default
  bool asked;
};

class BandClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(BandClaim, AnotherWorkstationOnTheBandIsToldAndNothingRefused) {
  const ClaimCase& c = GetParam();
  LogHarness h;
  h.OnServer();
  TeamStation b(h.storeUri, "band-b", "K1OP");
  h.Setup();
  h.Then([&] {
    b.OnBand('B', mode::kSsb);
    if (c.rules) SetRules(h.program->config, *RulesNamed(c.rules));
  });
  // Another band, or the same band in another mode: nothing to tell.
  h.Type("C\r\r");
  h.Then([&] { EXPECT_TRUE(Holds(h.Row(24), "4Find")) << h.Row(24); });
  h.Key(AltFKey(9));
  h.Type("B\r ");  // 144 MHz, AM
  h.Type("\r");
  h.Then([&] { EXPECT_TRUE(Holds(h.Row(24), "4Find")) << h.Row(24); });
  h.Key(AltFKey(9));
  h.Type("B\r");
  h.Type(std::string(3, ' ') + "\r");  // FM, CW, SSB
  std::string told = k144.substr(k144.find_first_not_of(' '));
  told = told.substr(0, told.find_last_not_of(' ') + 1) + " SSB is in use by ";
  if (c.asked) {
    h.Then([&] {
      EXPECT_TRUE(Holds(h.Row(24), told)) << h.Row(24);
      EXPECT_TRUE(Holds(h.Row(24), "band-b (K1OP)")) << h.Row(24);
      EXPECT_TRUE(Holds(h.Row(25), "Log on it too (Y/N)?")) << h.Row(25);
    });
    h.Type("n");
    h.Then([&] { EXPECT_EQ(h.program->screen.cells.cursor.row, 19); });  // the band field
    h.Type("\r\r");
    h.Then([&] { EXPECT_TRUE(Holds(h.Row(25), "Log on it too (Y/N)?")) << h.Row(25); });
    h.Type("y");
  } else {
    h.Then([&] {
      EXPECT_TRUE(Holds(h.Row(24), told + "..")) << h.Row(24);
      EXPECT_TRUE(Holds(h.Row(24), "band-b (K1OP)")) << h.Row(24);
    });
  }
  h.Type("W1AW\rFN31\r\r");
  // Told once: the next entry on the same band says nothing.
  h.Type("\r\rK1ABC\r");
  h.Then([&] { EXPECT_TRUE(Holds(h.Row(24), "4Find")) << h.Row(24); });
  h.Key(AltFKey(9));
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM05 NC B 4 FN31 W1AW       12/01/91 14:05 ADD\r\n");
}

INSTANTIATE_TEST_SUITE_P(Rules, BandClaim,
                         ::testing::Values(ClaimCase{"told", nullptr, false},
                                           ClaimCase{"asked", "VHF-MULTI", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real UTC `ahead` seconds from now, as the simulated clock reads it
// (hours from UTC 0).
LocalTime UtcIn(int ahead) {
  const std::time_t t =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + ahead;
  std::tm tm{};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int Hhmm(const LocalTime& t) { return t.hour * 100 + t.minute; }

// The entry's stamp (copied: the record is packed).
int32_t EntryDate(const Harness& h) { return h.program->form.entry.date; }
int16_t EntryTime(const Harness& h) { return h.program->form.entry.time; }

// A stamp of the minute of `t` or of the next (the virtual clock may
// cross into it while the form is typed).
bool StampOf(int16_t time, const LocalTime& t) {
  const int next = t.minute == 59 ? (t.hour + 1) % 24 * 100 : Hhmm(t) + 1;
  return time == Hhmm(t) || time == next;
}

const std::string kAsked = "L to log by it as it is";

// A workstation on the server whose clock reads `ahead` seconds more than
// the real UTC, set up with 0 hours from UTC.
struct ClockHarness : Harness {
  explicit ClockHarness(int ahead) : ClockHarness(UtcIn(ahead)) {}
  explicit ClockHarness(LocalTime t) : Harness("", t), start(t) {
    options.compareClocks = true;
    OnServer();
    Setup();
  }
  LocalTime start;  // what the clock read when the program started
};

TEST(Clocks, SevenMinutesFastIsShownAndAskedBeforeTheStampAndSetRightGoesOn) {
  ClockHarness h(420);
  h.Then([&] {
    ASSERT_TRUE(h.program->outside.stations.clockOffsetMs);
    EXPECT_NEAR(double(*h.program->outside.stations.clockOffsetMs), 420000, 20000);
    EXPECT_TRUE(Holds(h.Text(2, 44, 34), " Clock ")) << h.Row(2);
    EXPECT_TRUE(Holds(h.Text(2, 44, 34), "min")) << h.Row(2);
    EXPECT_TRUE(Holds(h.Text(2, 44, 34), "s fast ")) << h.Row(2);
  });
  h.Type("B\r\rW1AW\r");
  h.Then([&] {
    EXPECT_TRUE(Holds(h.Row(24), "This PC's clock is ")) << h.Row(24);
    EXPECT_TRUE(Holds(h.Row(24), " fast against the server's.")) << h.Row(24);
    EXPECT_TRUE(Holds(h.Row(25), kAsked)) << h.Row(25);
  });
  h.Type("n");  // not now: the entry waits, unstamped
  LocalTime right;
  h.Then([&] {
    EXPECT_EQ(EntryDate(h), 0);
    EXPECT_EQ(h.program->screen.cells.cursor.row, 20);
    right = UtcIn(0);
    h.sim.clock.SetLocal(right);  // the operator sets the PC's clock right
  });
  h.Type("\r");
  h.Then([&] { EXPECT_TRUE(Holds(h.Row(25), kAsked)) << h.Row(25); });
  h.Enter();  // compared again: in step
  h.Then([&] {
    EXPECT_FALSE(Holds(h.Row(25), kAsked));
    EXPECT_TRUE(StampOf(EntryTime(h), right)) << EntryTime(h);
    EXPECT_NEAR(double(*h.program->outside.stations.clockOffsetMs), 0, 30000);
  });
  h.Type("FN31\r\r");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(Clocks, LoggedByTheClockAsItIsKeepsThePcsTimeAndIsNotAskedAgain) {
  ClockHarness h(420);
  h.Type("B\r\rW1AW\r");
  h.Then([&] { EXPECT_TRUE(Holds(h.Row(25), kAsked)) << h.Row(25); });
  h.Type("l");
  h.Then([&] {
    // The stamp is the PC's own time, seven minutes fast: never moved.
    EXPECT_TRUE(StampOf(EntryTime(h), h.start)) << EntryTime(h);
  });
  h.Type("FN31\r\r");
  h.Type("\r\rK1ABC\r");
  h.Then([&] {
    EXPECT_FALSE(Holds(h.Row(25), kAsked));
    EXPECT_NE(EntryDate(h), 0);
  });
  h.Key(AltFKey(9));
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(Clocks, HalfAMinuteOffIsShownOnTheHeaderAndTheStatusScreenButNotAsked) {
  ClockHarness h(30);
  h.Then([&] { EXPECT_TRUE(Holds(h.Text(2, 44, 34), " s fast ")) << h.Row(2); });
  h.Key(ShiftFKey(9));
  h.Then([&] {
    const int row = RowWith(h, "(this one)");
    ASSERT_GT(row, 0) << h.ScreenText();
    EXPECT_TRUE(Holds(h.Row(row + 1), " s fast")) << h.Row(row + 1);
  });
  h.Esc();
  h.Type("B\r\rW1AW\rFN31\r\r");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_NE(h.ContactLines().find("W1AW"), std::string::npos);
}

TEST(Clocks, ALocalContestComparesNothingAndAltF8Beeps) {
  LogHarness h;
  h.options.compareClocks = true;  // a clock of 1991, and no server to hold it against
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(h.Text(2, 44, 34), std::string(34, '\xcd'));
    EXPECT_FALSE(Holds(h.Row(24), "Status"));
  });
  int before = 0;
  h.Then([&] { before = h.Beeps(); });
  h.Key(ShiftFKey(9));
  h.Then([&] { EXPECT_EQ(h.Beeps(), before + 1); });
  TypeContact(h, 'B', 0, "W1AW", "FN31");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM05 NC B 4 FN31 W1AW       12/01/91 14:05 ADD\r\n");
}

}  // namespace
}  // namespace kelvor::test
