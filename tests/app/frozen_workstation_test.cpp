// A workstation stopped (SIGSTOP: a laptop whose lid was shut) at each
// point of its logging transaction, on a server whose TCP still answers
// for it: another workstation's contact waits at most as long as the
// server lets a session sit inside a transaction, never as long as the
// stopped one stays stopped (here: until the end of the test).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "app/held_logging.h"
#include "app/logging_script.h"
#include "base/storage/contest_server.h"
#include "base/storage/pg_session.h"
#include "contest/logbook/log_transaction.h"
#include "contest/logbook/logbook.h"
#include "contest/logbook/logbook_files.h"
#include "storage/child_process.h"
#include "support/pg_server.h"
#include "support/server_query.h"
#include "support/station_program.h"

namespace kelvor::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The record locks (advisory locks on two keys) the server holds for
// sessions other than the test's; a workstation's presence lock is on one.
int AdvisoryLocksHeld(const std::string& uri) {
  return std::atoi(ServerValue(uri,
                               "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                               " AND objsubid = 2 AND pid <> pg_backend_pid()")
                       .c_str());
}

enum class StoppedAt { kBeforeTheFirstStatement, kInsideTheTransaction, kRightAfterTheCommit };

struct StopCase {
  const char* name;
  StoppedAt at;
  bool holdsTheOthers;  // until the server ends its session
};

const StopCase kStops[] = {
    {"before the first statement", StoppedAt::kBeforeTheFirstStatement, false},
    {"inside the transaction", StoppedAt::kInsideTheTransaction, true},
    // The commit is through, the workstation has not yet let go of
    // anything itself: nothing is left to hold.
    {"right after the commit", StoppedAt::kRightAfterTheCommit, false},
};

TEST(FrozenWorkstation, HoldsTheOthersOnlyWhileItsTransactionIsOpen) {
  for (const StopCase& stop : kStops) {
    SCOPED_TRACE(stop.name);
    // A contest with one contact, its records made and committed.
    LogHarness first;
    first.OnServer();
    first.Setup();
    TypeContact(first, 'B', 0, "W1AW", "FN42");
    first.Exit();
    ASSERT_EQ(first.Run(), 0);
    first.program.reset();
    const std::string before = first.ContactLines();
    const std::string uri = first.storeUri;

    ChildProcess stopped([&](ChildProcess& self) {
      Harness h;
      h.options.store = ConnectTo(uri);
      auto p = OpenStation(h.sim.devices(), h.options, "FM05");
      int16_t st = OpenLogbookFiles(p->logbook);
      LogTransaction t(p->logbook);
      if (st == 0 && stop.at != StoppedAt::kBeforeTheFirstStatement) st = t.Begin("FM05");
      // The server's side of the change is done; the service has not yet
      // given back the record manager's locks.
      if (st == 0 && stop.at == StoppedAt::kRightAfterTheCommit)
        st = p->files.records.Server()->Commit();
      self.Send(st);
      raise(SIGSTOP);
      self.Hold();
    });
    ASSERT_EQ(stopped.Receive(), 0);
    if (!stop.holdsTheOthers) {
      EXPECT_EQ(AdvisoryLocksHeld(uri), 0);
    }

    Harness h;
    h.options.store = ConnectTo(uri);
    auto other = OpenStation(h.sim.devices(), h.options, "FM05");
    const QsoRecord q = MakeQso("FM05", 'B', "FN31", "K1ABC", 33570, 1405, 4, "NC");
    // The server's limit and the statement's, with room for a loaded
    // machine: far short of "as long as it stays stopped".
    const auto giveUp = steady_clock::now() + milliseconds(pg::Session::kIdleInTransactionMs) +
                        milliseconds(pg::Session::kStatementTimeoutMs) + std::chrono::seconds(45);
    int held = 0;
    const LogReport r = LogPastHolders(other->logbook, q, giveUp, held);
    EXPECT_EQ(r.outcome, LogOutcome::kLogged) << "status " << r.status << " after " << held;
    if (stop.holdsTheOthers) {
      EXPECT_GT(held, 0) << "the stopped station held nothing";
    } else {
      EXPECT_EQ(held, 0);
    }
    EXPECT_EQ(first.ContactLines(), before + "FM05 NC B 4 FN31 K1ABC      11/29/91 14:05 ADD\r\n");
  }
}

}  // namespace
}  // namespace kelvor::test
