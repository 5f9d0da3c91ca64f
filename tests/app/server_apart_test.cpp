// Workstations that go on logging while their server is away: each keeps
// what it logs in its waiting journal and sends it, in order and once,
// when the server is back; a contact another workstation logged meanwhile
// is kept aside with a note, never counted twice; a workstation killed
// with contacts waiting sends them at its next start.
#include <gtest/gtest.h>
#include <poll.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "app/contact_origin.h"
#include "app/waiting_contacts.h"
#include "app/killed_while_apart.h"
#include "app/workstation.h"
#include "base/storage/contest_server.h"
#include "contest/core/config_file.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/logbook.h"
#include "contest/logbook/waiting_journal.h"
#include "storage/child_process.h"

namespace kelvor::test {
namespace {

// A workstation without the logging screen's events takes the connection
// made again and sends what waits, as its news source would.
void CatchUp(Program& p) {
  for (int tries = 0; tries < 20 && !p.logbook.waiting.empty(); ++tries) {
    if (!ServerBack(p)) continue;
    std::vector<std::string> news;
    p.files.records.Server()->ReadNews(news);
    SendWaitingContacts(p);
  }
}

// A contact of another workstation as its form logs it (its name in the
// details).
EntryOutcome LogAt(Program& p, const std::string& call, const std::string& grid, int16_t time) {
  const QsoRecord q = MakeQso(GetText(p.config.stationGrid), 'B', grid, call, 33572, time, 4, "NC");
  return LogEntry(p, q, OwnDetails(p, ContactSource::kForm));
}

std::string CallOf(int station, int n) {
  return "K" + std::to_string(station) + "A" + std::string(1, char('A' + n));
}
std::string GridOf(int n) { return "FN" + std::to_string(20 + n); }

// The log, its text and its counts agree, as a recount finds them.
void ExpectInStep(Program& p) {
  LogFindings found;
  ASSERT_EQ(CompareWithLog(p.logbook, false, found), 0);
  EXPECT_FALSE(found.Any());
}

TEST(ServerApart, ThreeWorkstationsLogTwentyEachWhileTheServerIsStopped) {
  constexpr int kEach = 20;
  LogHarness h;
  h.OnServer();
  std::optional<OtherWorkstation> second, third;
  h.Setup();
  h.Then([&] {
    second.emplace(h.storeUri, "FM05");
    third.emplace(h.storeUri, "FM05");
    PgServer::Get().Stop(true);
    for (int n = 0; n < kEach; ++n) {
      ASSERT_EQ(LogAt(second->program(), CallOf(2, n), GridOf(n), 1406), EntryOutcome::kWaiting);
      ASSERT_EQ(LogAt(third->program(), CallOf(3, n), GridOf(n), 1406), EntryOutcome::kWaiting);
    }
  });
  for (int n = 0; n < kEach; ++n) TypeContact(h, 'B', 0, CallOf(1, n), GridOf(n));
  h.Pause(60);
  h.Then([&] {
    EXPECT_EQ(h.Text(23, 44, 22), " Server not reachable ");
    EXPECT_EQ(h.Text(23, 67, 12), " 20 waiting ");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_EQ(JournalLines(ReadFile(h.File("TEST.WAIT"))).size(), size_t(kEach));
    PgServer::Get().Start();
    ASSERT_TRUE(ServerBack(*h.program));
  });
  h.Then([&] {
    EXPECT_TRUE(h.program->logbook.waiting.empty());
    CatchUp(second->program());
    CatchUp(third->program());
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("60", "60", "20", "1,200"));
    EXPECT_EQ(h.Text(23, 42, 38), std::string(38, '\xcd'));
    for (Program* p : {h.program.get(), &second->program(), &third->program()}) {
      EXPECT_TRUE(p->logbook.waiting.empty());
      EXPECT_EQ(ReadFile(p->options.dataDir / "TEST.WAIT"), "");
      ExpectInStep(*p);
    }
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  const std::vector<std::string> lines = JournalLines(h.ContactLines());
  ASSERT_EQ(lines.size(), size_t(3 * kEach));
  std::set<std::string> calls;
  for (const std::string& line : lines) calls.insert(line.substr(17, 10));
  EXPECT_EQ(calls.size(), size_t(3 * kEach));  // each once
  // In order, each workstation's own.
  EXPECT_EQ(lines[0].substr(17, 10), "K1AA      ");
  EXPECT_EQ(lines[kEach - 1].substr(17, 10), "K1AT      ");
}

TEST(ServerApart, TwoWorkstationsWorkTheSameStationOnTheSameBandWhileApart) {
  LogHarness h;
  h.OnServer();
  std::optional<OtherWorkstation> other;
  h.Setup();
  h.Then([&] {
    other.emplace(h.storeUri, "FM05");
    PgServer::Get().Stop(true);
    ASSERT_EQ(LogAt(other->program(), "K1ABC", "FN31", 1403), EntryOutcome::kWaiting);
  });
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  // The same station again here is known to be a duplicate while apart.
  h.Type("B\r\rK1ABC\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 26), "Possible duplicate, press ");
    EXPECT_EQ(h.Text(24, 1, 40), "K1ABC worked on 12/01/91 at 14:05 in gri");
  });
  h.Enter();
  h.Then([&] {
    const std::string note =
        "Checked on this workstation only: the others' latest contacts are not known.";
    EXPECT_EQ(h.Text(24, 1, int(note.size())), note);
    PgServer::Get().Start();
    CatchUp(other->program());  // the other one is back first: its contact counts
    ASSERT_TRUE(ServerBack(*h.program));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(ReadFile(h.File("TEST.WAIT")), "");
  });
  h.Type("FN31\rn");  // not logged again
  h.Then([&] {
    const std::string note =
        "K1ABC 14:05 not counted: logged 14:03 by another workstation; see TEST.KEPT.";
    EXPECT_EQ(h.Text(24, 1, int(note.size())), note);
    ExpectInStep(*h.program);
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM05 NC B 4 FN31 K1ABC      12/01/91 14:03 ADD\r\n");
  // Kept with a note naming both contacts and who logged the other.
  const std::vector<std::string> kept = JournalLines(ReadFile(h.File("TEST.KEPT")));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].substr(0, 46), "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD");
  const std::string note =
      " || not counted: duplicate of FM05 NC B 4 FN31 K1ABC      12/01/91 14:03 ADD from " +
      WorkstationName(other->program());
  EXPECT_NE(kept[0].find(note), std::string::npos) << kept[0];
}

// A workstation killed (SIGKILL) with two contacts waiting. At its next
// start, with the server back, they go in; one that a try cut off after its
// commit had put there already is found there and not doubled.
TEST(ServerApart, KilledWithContactsWaitingTheNextStartSendsThemOnce) {
  for (const bool alreadyThere : {false, true}) {
    SCOPED_TRACE(alreadyThere ? "one there already" : "none there");
    LogHarness h;
    ASSERT_NO_FATAL_FAILURE(KilledWithTwoWaiting(h));
    PgServer::Get().Start();

    LogHarness next;
    next.options.dataDir = h.options.dataDir;
    next.options.store = ConnectTo(h.storeUri);
    next.storeUri = h.storeUri;
    if (alreadyThere) {
      // The first waiting contact on the server as this workstation's
      // cut-off try left it.
      std::unique_ptr<Program> same = OpenStation(next.sim.devices(), next.options, "FM05");
      WaitingDamage damage;
      ASSERT_EQ(ReadWaitingJournal(same->logbook, damage), 0);
      ASSERT_EQ(same->logbook.waiting.size(), 2u);
      const WaitingContact first = same->logbook.waiting.front();
      ASSERT_EQ(LogContact(same->logbook, first.contact, first.details).outcome,
                LogOutcome::kLogged);
    }
    next.Setup();
    next.Then([&] {
      EXPECT_EQ(next.Text(5, 14, 25), ScoreRow("3", "3", "3", "9"));
      EXPECT_EQ(ReadFile(next.File("TEST.WAIT")), "");
    });
    next.Type("B\r");
    next.Then([&] {
      const std::string note = alreadyThere
                                   ? "Server back: 2 waiting logged, 1 of them found in already."
                                   : "Server back: 2 waiting logged.";
      EXPECT_EQ(next.Text(24, 1, int(note.size())), note);
      ExpectInStep(*next.program);
    });
    next.Exit();
    EXPECT_EQ(next.Run(), 0);
    EXPECT_EQ(next.ContactLines(),
              "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
              "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n"
              "FM05 NC B 4 FN20 N2XX       12/01/91 14:05 ADD\r\n");
  }
}

// A last entry cut off while it was written is named at the start and
// kept aside; the whole ones before it are sent.
TEST(ServerApart, ATornLastEntryIsNamedAndKeptNotSent) {
  LogHarness h;
  h.OnServer();
  {
    RecordManager records(std::make_shared<LocalBackend>(h.dir.path()));
    LogbookContext book(records, h.dir.path());
    book.contestName = "TEST";
    QsoRecord same{};
    ASSERT_EQ(
        KeepWaiting(book, MakeQso("FM05", 'B', "FN31", "K1ABC", 33570, 1405, 4, "NC"), {}, same),
        0);
  }
  const std::string torn = "W FM05 NC B 4 FN42 W1AW       12/01/91 14:0";
  {
    std::ofstream out(h.File("TEST.WAIT"), std::ios::app | std::ios::binary);
    out << torn;
  }
  h.Setup();
  h.Then([&] {
    const std::string note = "TEST.WAIT: entry 2 is torn (not sent; kept in TEST.KEPT).";
    EXPECT_EQ(h.Text(24, 1, int(note.size())), note);
  });
  h.Type("B\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(ReadFile(h.File("TEST.WAIT")), "");
    EXPECT_EQ(ReadFile(h.File("TEST.KEPT")), torn + " || unreadable entry of TEST.WAIT\n");
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM05 NC B 4 FN31 K1ABC      11/29/91 14:05 ADD\r\n");
}

}  // namespace
}  // namespace kelvor::test
