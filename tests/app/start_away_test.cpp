// A workstation started while the server is away: a contest it has opened
// before starts from the copy it kept, logs on into its waiting journal
// and catches up when the server is back; one it never opened is refused.
#include <gtest/gtest.h>

#include <sstream>

#include "app/killed_while_apart.h"
#include "app/workstation.h"
#include "base/storage/away_backend.h"
#include "contest/logbook/log_repair.h"
#include "storage/child_process.h"

namespace kelvor::test {
namespace {

// The program as main makes it in `dir` when the server of `uri` cannot be
// reached.
void StartAway(Harness& h, const std::string& uri, const std::filesystem::path& dir) {
  h.options.dataDir = dir;
  std::string error;
  std::shared_ptr<PgBackend> server = PgBackend::Connect(uri, error, true);
  ASSERT_TRUE(server);
  EXPECT_FALSE(error.empty());
  h.options.away = std::make_shared<AwayBackend>(server);
  h.options.store = h.options.away;
  h.storeUri = uri;
}

// With the server back: nothing waits, the frame is unmarked, the score
// is `score` and the counts are what a recount makes of the log.
void ExpectAllIn(Harness& next, const std::filesystem::path& journal, const std::string& score) {
  EXPECT_TRUE(next.program->logbook.waiting.empty());
  EXPECT_EQ(ReadFile(journal), "");
  EXPECT_EQ(next.Text(5, 14, 25), score);
  EXPECT_EQ(next.Text(23, 42, 38), std::string(38, '\xcd'));
  LogFindings found;
  ASSERT_EQ(CompareWithLog(next.program->logbook, false, found), 0);
  EXPECT_FALSE(found.Any());
}

// Killed (SIGKILL) with two contacts waiting, started again with the server
// still stopped: the screen shows the contact the server had and the two
// waiting, one more contact waits, a duplicate of the kept log is asked
// about; with the server back all four go in once.
TEST(StartAway, KilledWithContactsWaitingStartsAgainWhileTheServerIsAway) {
  LogHarness h;
  ASSERT_NO_FATAL_FAILURE(KilledWithTwoWaiting(h));
  LogHarness next;
  StartAway(next, h.storeUri, h.options.dataDir);
  next.Setup();
  next.Then([&] {
    const std::string note =
        "Server not reachable: TEST started from this workstation's copy; 2 waiting.";
    EXPECT_EQ(next.Text(24, 1, int(note.size())), note);
    EXPECT_EQ(next.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(next.Text(23, 44, 22), " Server not reachable ");
    EXPECT_EQ(next.Text(23, 67, 11), " 2 waiting ");
  });
  TypeContact(next, 'B', 0, "K2NEW", "FN10");
  // A station of the kept log is known.
  next.Type("B\r\rK1ABC\r");
  next.Then([&] {
    EXPECT_EQ(next.Text(25, 1, 26), "Possible duplicate, press ");
    EXPECT_EQ(next.Text(24, 1, 40), "K1ABC worked on 12/01/91 at 14:05 in gri");
  });
  next.Enter();
  next.Type("FN31\rn");  // not logged again
  next.Then([&] {
    EXPECT_EQ(next.program->logbook.waiting.size(), 3u);
    EXPECT_EQ(next.Text(23, 67, 11), " 3 waiting ");
    EXPECT_EQ(JournalLines(ReadFile(h.File("TEST.WAIT"))).size(), 3u);
    PgServer::Get().Start();
    ASSERT_TRUE(ServerBack(*next.program));
  });
  next.Then([&] { ExpectAllIn(next, h.File("TEST.WAIT"), ScoreRow("4", "4", "4", "16")); });
  next.Exit();
  EXPECT_EQ(next.Run(), 0);
  EXPECT_EQ(next.ContactLines(),
            "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN20 N2XX       12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN10 K2NEW      12/01/91 14:05 ADD\r\n");
}

// The server back while the operator is still at the setup prompts: the
// logging screen comes up on the server's files with nothing marked, and
// the waiting contacts go in.
TEST(StartAway, TheServerBackDuringTheSetupIsTakenAtOnce) {
  LogHarness h;
  ASSERT_NO_FATAL_FAILURE(KilledWithTwoWaiting(h));
  LogHarness next;
  StartAway(next, h.storeUri, h.options.dataDir);
  next.Type(" ");
  next.Type("TEST\r");
  next.Then([&] { PgServer::Get().Start(); });
  for (int i = 0; i < 4; ++i) next.Enter();
  next.Then([&] { ASSERT_TRUE(SentOrServerBack(*next.program)); });
  next.Then([&] { ExpectAllIn(next, h.File("TEST.WAIT"), ScoreRow("3", "3", "3", "9")); });
  next.Exit();
  EXPECT_EQ(next.Run(), 0);
  EXPECT_EQ(next.ContactLines(),
            "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN20 N2XX       12/01/91 14:05 ADD\r\n");
}

// Another workstation's contact reaches the kept copy at the next idle
// second, not while its news is taken.
TEST(StartAway, TheOthersContactsReachTheCopyAtTheNextIdleSecond) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  std::string copied;
  h.Then([&] {
    copied = ReadFile(h.File("TEST.AWAY"));
    ASSERT_FALSE(copied.empty());
    ASSERT_EQ(other.Log('A', "K1ABC", "FM18"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_TRUE(h.program->outside.copyDue);
    EXPECT_EQ(ReadFile(h.File("TEST.AWAY")), copied) << "written while the news was taken";
  });
  h.sim.keyboard.Pause(2);
  h.Then([&] {
    EXPECT_FALSE(h.program->outside.copyDue);
    EXPECT_NE(ReadFile(h.File("TEST.AWAY")), copied);
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// A contest this workstation never opened needs the server to start.
TEST(StartAway, AContestNeverOpenedHereIsRefused) {
  LogHarness first;
  first.OnServer();
  PgServer::Get().Stop(true);
  LogHarness h;
  StartAway(h, first.storeUri, h.dir.path());
  h.Type(" ");
  h.Type("TEST\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 66),
              "Server not reachable: TEST was never opened on this workstation.  ");
    const std::string end = "Press  \x11\xbd ENTER  to end program. ";
    EXPECT_EQ(h.Text(25, 1, int(end.size())), end);
  });
  h.Enter();
  EXPECT_EQ(h.Run(), 1);
  PgServer::Get().Start();
  EXPECT_FALSE(std::filesystem::exists(h.File("TEST.AWAY")));
  EXPECT_FALSE(std::filesystem::exists(h.File("TEST.WAIT")));
}

}  // namespace
}  // namespace kelvor::test
