// Two workstations logging different contacts at the same moment on a
// contest kept on the server: both go in, one perhaps after waiting for the
// other.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/logging_script.h"
#include "app/workstation.h"
#include "contest/core/derived_counts.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/logbook.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor::test {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// The first column of the first row of a statement on the test's own
// connection (empty when no row), its parameters in binary.
std::string Value(PGconn* c, const std::string& sql, const std::vector<std::string>& binary = {}) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const std::string& b : binary) {
    values.push_back(b.data());
    lengths.push_back(int(b.size()));
    formats.push_back(1);
  }
  PGresult* r = PQexecParams(c, sql.c_str(), int(binary.size()), nullptr, values.data(),
                             lengths.data(), formats.data(), 0);
  const ExecStatusType done = PQresultStatus(r);
  EXPECT_TRUE(done == PGRES_TUPLES_OK || done == PGRES_COMMAND_OK)
      << sql << ": " << PQerrorMessage(c);
  std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
  PQclear(r);
  return v;
}

// Until another session on the database waits for a lock, as the server
// shows it (a generous minute at most, however loaded the machine).
bool SomeoneWaitsForALock(PGconn* c) {
  const auto giveUp = steady_clock::now() + seconds(60);
  while (steady_clock::now() < giveUp) {
    if (Value(c,
              "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
              " AND pid <> pg_backend_pid() AND wait_event_type = 'Lock'") != "0")
      return true;
    usleep(10 * 1000);
  }
  return false;
}

// Logs until the contact is no longer held by another workstation (a
// minute at most), as an operator pressing Enter again would.
LogReport LogUntilNotHeld(LogbookContext& book, const QsoRecord& q) {
  const auto giveUp = steady_clock::now() + seconds(60);
  LogReport r;
  for (;;) {
    r = LogContact(book, q);
    if (r.outcome != LogOutcome::kHeld || steady_clock::now() > giveUp) return r;
    usleep(50 * 1000);
  }
}

// The ALL counters as the server holds them.
BandCounters AllCounters(LogbookContext& book) {
  BandCounters all{};
  std::string key = kAllKey;
  int16_t length = sizeof(ScoreRecord);
  EXPECT_EQ(RecordOp(book.records, book.files.score, op::kGetEqual, length, key, 0, 0), 0);
  std::memcpy(all.data(), book.files.score.record.counters, sizeof all);
  return all;
}

const QsoRecord kTheirs = MakeQso("FM05", 'B', "FN31", "K1ABC", 33570, 1405, 4, "NC");
const QsoRecord kOurs = MakeQso("FM05", 'B', "FN42", "W1AW", 33570, 1405, 4, "NC");
const std::string kTheirLine = "FM05 NC B 4 FN31 K1ABC      11/29/91 14:05 ADD\r\n";
const std::string kOurLine = "FM05 NC B 4 FN42 W1AW       11/29/91 14:05 ADD\r\n";

// A fresh contest: another workstation has made the ALL score record in a
// change not yet committed when this one's contact, a call of its own,
// needs it and waits for it on the server. The other commits: the contact
// goes in all the same, counted on the record the other made.
TEST(ContactsAtOnce, TheFirstContactOfAFreshContestGoesInBesideAnotherStationsFirstChange) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation first(h.storeUri, "FM05"), second(h.storeUri, "FM05");
  LogbookContext& firstBook = first.program().logbook;
  ASSERT_EQ(OpenLogbookFiles(firstBook), 0);
  auto allQsos = [&] { return AllCounters(firstBook)[size_t(BandIndex('B'))].qsos; };
  // The test's own session: the other workstation, caught in its change.
  Connection other(PQconnectdb(h.storeUri.c_str()), &PQfinish);
  ASSERT_EQ(PQstatus(other.get()), CONNECTION_OK) << PQerrorMessage(other.get());
  const std::string file =
      Value(other.get(), "SELECT id FROM kelvor_files WHERE name = 'TEST.DT3'");
  ASSERT_FALSE(file.empty());
  ScoreRecord zero{};
  SetText(zero.key, kAllKey);
  Value(other.get(), "BEGIN");
  Value(other.get(), "INSERT INTO kelvor_file_" + file + " (data, k0) VALUES ($1, $2)",
        {std::string(reinterpret_cast<const char*>(&zero), sizeof zero), kAllKey});

  LogReport r;
  std::thread station([&] { r = LogUntilNotHeld(second.program().logbook, kTheirs); });
  const bool waited = SomeoneWaitsForALock(other.get());
  Value(other.get(), "COMMIT");
  station.join();
  EXPECT_TRUE(waited) << "the contact never met the other workstation's record";
  EXPECT_EQ(r.outcome, LogOutcome::kLogged) << "status " << r.status;
  EXPECT_EQ(allQsos(), 1);

  const LogReport own = LogUntilNotHeld(firstBook, kOurs);
  EXPECT_EQ(own.outcome, LogOutcome::kLogged) << "status " << own.status;
  EXPECT_EQ(allQsos(), 2);
  EXPECT_EQ(h.ContactLines(), kTheirLine + kOurLine);
}

}  // namespace
}  // namespace kelvor::test
