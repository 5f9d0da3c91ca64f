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

// The test's own session on the server: another workstation caught in the
// middle of its change.
class Outside {
 public:
  explicit Outside(const std::string& uri) : c_(PQconnectdb(uri.c_str())) {
    EXPECT_EQ(PQstatus(c_), CONNECTION_OK) << PQerrorMessage(c_);
  }
  ~Outside() { PQfinish(c_); }
  Outside(const Outside&) = delete;
  Outside& operator=(const Outside&) = delete;

  std::string Value(const std::string& sql, const std::vector<std::string>& binary = {}) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const std::string& b : binary) {
      values.push_back(b.data());
      lengths.push_back(int(b.size()));
      formats.push_back(1);
    }
    PGresult* r = PQexecParams(c_, sql.c_str(), int(binary.size()), nullptr, values.data(),
                               lengths.data(), formats.data(), 0);
    EXPECT_TRUE(PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK)
        << sql << ": " << PQerrorMessage(c_);
    std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
  }

  // Until another session on the database waits for a lock, as the server
  // shows it (a generous minute at most, however loaded the machine).
  bool SomeoneWaitsForALock() {
    const auto giveUp = steady_clock::now() + seconds(60);
    while (steady_clock::now() < giveUp) {
      if (Value("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                " AND pid <> pg_backend_pid() AND wait_event_type = 'Lock'") != "0")
        return true;
      usleep(10 * 1000);
    }
    return false;
  }

 private:
  PGconn* c_;
};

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

struct TwoStations {
  LogHarness h;
  std::unique_ptr<OtherWorkstation> first, second;
  TwoStations() {
    h.OnServer();
    first = std::make_unique<OtherWorkstation>(h.storeUri, "FM05");
    second = std::make_unique<OtherWorkstation>(h.storeUri, "FM05");
    EXPECT_EQ(OpenLogbookFiles(First()), 0);
    EXPECT_EQ(OpenLogbookFiles(Second()), 0);
  }
  LogbookContext& First() { return first->program().logbook; }
  LogbookContext& Second() { return second->program().logbook; }
  int AllQsos() { return AllCounters(First())[size_t(BandIndex('B'))].qsos; }
};

const QsoRecord kTheirs = MakeQso("FM05", 'B', "FN31", "K1ABC", 33570, 1405, 4, "NC");
const QsoRecord kOurs = MakeQso("FM05", 'B', "FN42", "W1AW", 33570, 1405, 4, "NC");
const std::string kTheirLine = "FM05 NC B 4 FN31 K1ABC      11/29/91 14:05 ADD\r\n";
const std::string kOurLine = "FM05 NC B 4 FN42 W1AW       11/29/91 14:05 ADD\r\n";

// A fresh contest: another workstation has made the ALL score record in a
// change not yet committed when this one's contact, a call of its own,
// needs it and waits for it on the server. The other commits: the contact
// goes in all the same, counted on the record the other made.
TEST(ContactsAtOnce, TheFirstContactOfAFreshContestGoesInBesideAnotherStationsFirstChange) {
  TwoStations s;
  Outside other(s.h.storeUri);
  const std::string file = other.Value("SELECT id FROM kelvor_files WHERE name = 'TEST.DT3'");
  ASSERT_FALSE(file.empty());
  ScoreRecord zero{};
  SetText(zero.key, kAllKey);
  other.Value("BEGIN");
  other.Value("INSERT INTO kelvor_file_" + file + " (data, k0) VALUES ($1, $2)",
              {std::string(reinterpret_cast<const char*>(&zero), sizeof zero), kAllKey});

  LogReport r;
  std::thread station([&] { r = LogUntilNotHeld(s.Second(), kTheirs); });
  const bool waited = other.SomeoneWaitsForALock();
  other.Value("COMMIT");
  station.join();
  EXPECT_TRUE(waited) << "the contact never met the other workstation's record";
  EXPECT_EQ(r.outcome, LogOutcome::kLogged) << "status " << r.status;
  EXPECT_EQ(s.AllQsos(), 1);

  const LogReport own = LogUntilNotHeld(s.First(), kOurs);
  EXPECT_EQ(own.outcome, LogOutcome::kLogged) << "status " << own.status;
  EXPECT_EQ(s.AllQsos(), 2);
  EXPECT_EQ(s.h.ContactLines(), kTheirLine + kOurLine);
}

}  // namespace
}  // namespace kelvor::test
