// A contact's details from every way in, on both stores: in its line and
// in the details file alike, through a correction of another field, a run
// cut off between the record and its line, the rebuild from the log text
// alone and the import onto a server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/digital_contacts.h"
#include "app/logging_script.h"
#include "app/wsjtx_datagrams.h"
#include "base/platform/udp_inbox.h"
#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/logbook.h"
#include "support/stores.h"
#include "tools/import_contest.h"
#include "tools/rebuild.h"

namespace kelvor::test {
namespace {

constexpr int64_t kKHz = 1000;

struct WayIn {
  const char* name;
  std::function<void(LogHarness&)> log;  // after Setup: the keys or datagrams
  std::vector<std::string> details;      // each on the contact's line
};

void PrintTo(const WayIn& w, std::ostream* os) { *os << w.name; }

const WayIn kWaysIn[] = {
    {"the form with an operator signed in",
     [](LogHarness& h) { TypeContact(h, 'B', 0, "K1ABC", "FN31"); },
     {"SEC=0", "OPERATOR=K1OP", "SOURCE=F"}},
    {"the form with the radio on the band",
     [](LogHarness& h) {
       h.Then([&h] { h.sim.rig.Tune(432'100 * kKHz, RigMode::kCW); });
       h.Type("\r\rK1ABC\rFN31\r");
       h.Enter();
     },
     {"FREQ_HZ=432100000", "OPERATOR=K1OP", "SOURCE=F"}},
    {"a digital-mode program's QSO Logged",
     [](LogHarness& h) {
       Contact c;
       c.grid = "EN61AX";
       c.freq = "50.314500";
       c.time = "140527";
       h.Then([&h, c] { ASSERT_TRUE(SendTo(*h.sim.wsjtx, {QsoLoggedDatagram(c)})); });
       h.Pause(DigitalDesk::kPairSeconds + 1);
     },
     {"SEC=27", "FREQ_HZ=50314500", "RST_SENT=-07", "GRIDSQUARE=EN61AX", "OPERATOR=K1OP",
      "SOURCE=D"}},
};

class ContactDetailsIn : public ::testing::TestWithParam<std::tuple<WayIn, StoreKind>> {
 protected:
  void SetUp() override {
    std::string why;
    inbox_ = UdpInbox::Open({"127.0.0.1", 0}, MayCarryContact, why);
    ASSERT_TRUE(inbox_) << why;
    h_.sim.wsjtx = inbox_.get();
    h_.sim.rigOn = true;
    h_.options.operatorCall = "k1op";
    if (std::get<1>(GetParam()) == StoreKind::kPostgres) h_.OnServer();
  }

  // The one contact's line, and what the details file holds for it.
  void Look(std::string& line, QsoRecord& q, std::string& stored) {
    std::vector<std::string> lines = SplitLogText(h_.LogText());
    ASSERT_GE(lines.size(), 1u) << h_.LogText();
    line = lines.back();
    ASSERT_TRUE(ParseLogLine(line, q)) << line;
    StoredText(q, stored);
  }

  // What the details file holds for `q`, read by a program of its own.
  void StoredText(const QsoRecord& q, std::string& stored) {
    Program& p = h_.Make();
    p.logbook.contestName = "TEST";
    OpenContestFiles(p);
    ASSERT_EQ(ReadDetailsText(p.logbook, q, stored), 0);
    CloseContestFiles(p);
    h_.program.reset();
  }

  std::unique_ptr<UdpInbox> inbox_;  // outlives the program
  LogHarness h_;
};

std::string Tail(const std::string& line) { return line.substr(46); }

int InDirectory(const std::filesystem::path& dir, const std::function<int()>& run) {
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0) return -1;
  const int code = run();
  return chdir(cwd) == 0 ? code : -1;
}

TEST_P(ContactDetailsIn, ArriveInTheLineAndTheDetailsFileAndSurvive) {
  const WayIn& way = std::get<0>(GetParam());
  const bool local = std::get<1>(GetParam()) == StoreKind::kSqlite;
  h_.Setup();
  way.log(h_);
  h_.Exit();
  ASSERT_EQ(h_.Run(), 0);
  h_.program.reset();

  std::string line, stored;
  QsoRecord q{};
  Look(line, q, stored);
  for (const std::string& d : way.details)
    EXPECT_NE(line.find(" " + d), std::string::npos) << d << " in " << line;
  EXPECT_EQ(line.find("WORKSTATION=") != std::string::npos, !local)
      << "a shared contest names the workstation: " << line;
  EXPECT_EQ(stored, Tail(line)) << "the details file holds what the line carries";
  const std::string tail = Tail(line);

  // A correction of another field keeps them, and journals them again.
  {
    Program& p = h_.Make();
    p.logbook.contestName = "TEST";
    OpenContestFiles(p);
    QsoRecord now = q;
    SetText(now.call, GetTrimmed(q.call) + "X");
    ASSERT_EQ(CorrectContact(p.logbook, q, now).outcome, LogOutcome::kLogged);
    ContactDetails back;
    ASSERT_EQ(ReadDetails(p.logbook, now, back), 0);
    std::string text;
    ASSERT_EQ(ReadDetailsText(p.logbook, q, text), 0);
    EXPECT_EQ(text, "") << "the old key's row went";
    CloseContestFiles(p);
    h_.program.reset();
    const std::vector<std::string> lines = SplitLogText(h_.LogText());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Tail(lines[2]), tail) << lines[2];
    q = now;
  }
  if (!local) return;
  const std::filesystem::path dir = h_.dir.path();
  const std::string corrected = ReadFile(dir / "TEST.DT5");

  // Cut off between the record and its line: the start writes the line
  // with its details.
  const std::vector<std::string> all = SplitLogText(corrected);
  {
    std::ofstream(dir / "TEST.DT5", std::ios::binary | std::ios::trunc)
        << all[0] << "\r\n" << all[1] << "\r\n";
    LogHarness again;
    again.options.dataDir = dir;
    again.Setup();
    again.Enter();  // the note of the line put back
    again.Exit();
    ASSERT_EQ(again.Run(), 0);
    EXPECT_EQ(ReadFile(dir / "TEST.DT5"), corrected);
  }

  // The rebuild from the log text alone.
  for (const char* ext : {".DT2", ".DT3", ".DT4", ".DT7"})
    std::filesystem::remove(dir / ("TEST" + std::string(ext)));
  std::ostringstream out, err;
  ASSERT_EQ(InDirectory(dir, [&] { return RunRebuild({"TEST"}, out, err); }), 0) << err.str();
  std::string rebuilt;
  ASSERT_NO_FATAL_FAILURE(StoredText(q, rebuilt));
  EXPECT_EQ(rebuilt, tail);

  // The import onto a server.
  const std::string uri = PgServer::Get().NewDatabase();
  ASSERT_EQ(InDirectory(dir, [&] { return RunImport({"TEST"}, ConnectTo(uri), dir, out, err); }), 0)
      << err.str();
  LogHarness station;
  station.options.store = ConnectTo(uri);
  Program& p = station.Make();
  p.logbook.contestName = "TEST";
  OpenContestFiles(p);
  std::string onServer;
  ASSERT_EQ(ReadDetailsText(p.logbook, q, onServer), 0);
  EXPECT_EQ(onServer, tail);
  CloseContestFiles(p);
}

INSTANTIATE_TEST_SUITE_P(WaysIn, ContactDetailsIn,
                         ::testing::Combine(::testing::ValuesIn(kWaysIn),
                                            ::testing::Values(StoreKind::kSqlite,
                                                              StoreKind::kPostgres)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           std::string out;
                           for (char c : name)
                             if (std::isalnum(static_cast<unsigned char>(c))) out += c;
                           return out + (std::get<1>(info.param) == StoreKind::kSqlite
                                             ? "_Sqlite"
                                             : "_Postgres");
                         });

// One contact typed on a contest without an operator or a radio.
void LogOnePlainContact(LogHarness& h) {
  h.Setup();
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  h.program.reset();
}

// A contest that uses no details: lines of 46 characters and no row in
// the details file, as before there was one.
TEST(ContactDetails, AContestThatUsesNoneWritesNone) {
  LogHarness h;
  ASSERT_NO_FATAL_FAILURE(LogOnePlainContact(h));
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")), "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
  Program& p = h.Make();
  p.logbook.contestName = "TEST";
  OpenContestFiles(p);
  std::string key(19, ' ');
  EXPECT_EQ(p.files.detailsFile.Get(p, op::kGetFirst, key, 0), status::kEndOfFile);
  CloseContestFiles(p);
}

// A line whose details cannot be read: its contact stands, and the start
// names the line.
TEST(ContactDetails, TheStartNamesALineWhoseDetailsDoNotRead) {
  LogHarness h;
  ASSERT_NO_FATAL_FAILURE(LogOnePlainContact(h));
  std::ofstream(h.File("TEST.DT5"), std::ios::binary | std::ios::trunc)
      << "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD | FREQ_HZ=fast\r\n";
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(TrimRight(h.Row(24)),
              "Details of line 1 of TEST.DT5 unreadable; its contact stands without them.");
  });
  h.Enter();
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 4), "   1") << "its contact counts"; });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

}  // namespace
}  // namespace kelvor::test

namespace kelvor::test {
namespace {

// From a digital-mode program, a detail that is not sound is left out: the
// contact is logged with the rest, and its record is kept with a note.
TEST(ContactDetails, ADigitalContactIsLoggedWithoutWhatIsNotSound) {
  std::string why;
  std::unique_ptr<UdpInbox> inbox = UdpInbox::Open({"127.0.0.1", 0}, MayCarryContact, why);
  ASSERT_TRUE(inbox) << why;
  LogHarness h;
  h.sim.wsjtx = inbox.get();
  Contact c;
  c.grid = "EN61AZ";  // no subsquare Z
  h.Setup();
  h.Then([&] { ASSERT_TRUE(SendTo(*inbox, {QsoLoggedDatagram(c)})); });
  h.Pause(DigitalDesk::kPairSeconds + 1);
  h.Then([&] {
    EXPECT_NE(h.Row(24).find("locator \"EN61AZ\" left out"), std::string::npos) << h.Row(24);
  });
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  const std::string line = h.LogText();
  EXPECT_EQ(line.substr(0, 46), "FM05 NC B 5 EN61 K1ABC      12/01/91 14:05 ADD");
  EXPECT_EQ(line.find("GRIDSQUARE="), std::string::npos) << line;
  EXPECT_NE(line.find(" RST_SENT=-07 "), std::string::npos) << "the rest is kept: " << line;
  const std::string kept = ReadFile(h.File("TEST.DIG.adi"));
  EXPECT_NE(kept.find("<gridsquare:6>EN61AZ"), std::string::npos) << kept;
  EXPECT_NE(kept.find("<APP_KELVOR_NOTE:"), std::string::npos) << kept;
}

}  // namespace
}  // namespace kelvor::test
