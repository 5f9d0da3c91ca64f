// A contest on a server over a slow network: what the call field shows
// while the operator types comes from memory, kept in step by the other
// workstations' news, and a contact costs a few round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "app/logging_script.h"
#include "app/workstation.h"
#include "base/storage/pg_backend.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/logbook.h"
#include "screens/stations/station_lists.h"

namespace kelvor::test {
namespace {

const std::string kPossibleDuplicate = "Possible duplicate, press  \x11\xbd ENTER  to continue. ";

pg::Session& SessionOf(Harness& h) {
  return dynamic_cast<PgBackend&>(*h.program->files.records.Server()).Session();
}

// A logging screen on the server with a check-partial list loaded.
struct ListsOnServer : LogHarness {
  ListsOnServer() {
    OnServer();
    std::ofstream(File("MASTER.SCP")) << "W1AW\nW1AB\nK1JT\n";
    std::string error;
    options.knownStations = ReadStationLists({"", File("MASTER.SCP").string()}, error);
    if (!options.knownStations) ADD_FAILURE() << error;
  }
  // The partial check's line of a call: "*" after it when worked.
  std::string Mark(int line) const { return Text(4 + line, 43, 11); }
};

TEST(ServerRoundTrips, AKeystrokeInTheCallFieldSendsNoStatement) {
  ListsOnServer h;
  h.Setup();
  TypeContact(h, 'B', 0, "W1AW", "FN31");
  h.Type("B\r\r");
  long before = 0;
  h.Then([&] { before = SessionOf(h).Statements(); });
  for (char c : std::string("W1A")) {
    h.Type(std::string(1, c));
    h.Then([&, c] {
      EXPECT_EQ(SessionOf(h).Statements(), before) << "after " << c;
      before = SessionOf(h).Statements();
    });
  }
  h.Then([&] {
    EXPECT_EQ(h.Mark(0), "W1AB       ");
    EXPECT_EQ(h.Mark(1), "W1AW      *");
  });
  h.Type("W\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, int(kPossibleDuplicate.size())), kPossibleDuplicate);
    EXPECT_GT(SessionOf(h).Statements(), before) << "Enter asks the server";
  });
  h.Enter();
  h.Type("\x1b");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(ServerRoundTrips, MarksAndDuplicateCheckFollowAnotherWorkstationsContacts) {
  ListsOnServer h;
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  h.Type("B\r\r");
  h.Type("W1");
  h.Then([&] {
    EXPECT_EQ(h.Mark(0), "W1AB       ");
    EXPECT_EQ(h.Mark(1), "W1AW       ");
    ASSERT_EQ(other.Log('B', "W1AW", "FN31"), EntryOutcome::kLogged);
    ASSERT_EQ(other.Log('B', "W1XYZ", "FN42"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Type("\b1");  // the panel drawn again from what the news brought
  h.Then([&] {
    EXPECT_EQ(h.Mark(0), "W1AB       ");
    EXPECT_EQ(h.Mark(1), "W1AW      *");
    EXPECT_EQ(h.Mark(2), "W1XYZ     *") << "the other workstation's call is a known one now";
  });
  h.Type("AW\r");
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, int(kPossibleDuplicate.size())), kPossibleDuplicate); });
  h.Enter();
  h.Type("\x1b");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

}  // namespace
}  // namespace kelvor::test

namespace kelvor::test {
namespace {

long RoundTripsOf(Program& p, const std::function<void()>& change) {
  pg::Session& s = dynamic_cast<PgBackend&>(*p.files.records.Server()).Session();
  const long before = s.RoundTrips();
  change();
  return s.RoundTrips() - before;
}

// Each change of the log on a contest that has contacts already (its
// score records made): the log record, the counts and the log text in
// three round trips at most, whether the worked-grid record is there or
// comes into being.
TEST(ServerRoundTrips, AContactIsLoggedCorrectedOrDeletedInThreeRoundTrips) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation station(h.storeUri, "FM05");
  LogbookContext& book = station.program().logbook;
  const QsoRecord first = MakeQso("FM05", 'B', "FN31", "W1AW", 33570, 1405, 4, "NC");
  const QsoRecord sameSquare = MakeQso("FM05", 'B', "FN31", "K1ABC", 33570, 1406, 4, "NC");
  const QsoRecord newSquare = MakeQso("FM05", 'B', "EM12", "K5XYZ", 33570, 1407, 4, "NC");
  QsoRecord corrected = newSquare;
  std::memcpy(corrected.grid, "EM13", 4);
  // A contact with details beside it: their row goes with the same trips.
  const QsoRecord detailed = MakeQso("FM05", 'B', "EM14", "N5DET", 33570, 1408, 4, "NC");
  QsoRecord detailedNow = detailed;
  std::memcpy(detailedNow.grid, "EM15", 4);
  ContactDetails details;
  details.operatorCall = "K1OP";
  details.hz = 144'200'000;
  ASSERT_EQ(LogContact(book, first).outcome, LogOutcome::kLogged);
  struct Case {
    const char* what;
    std::function<LogReport()> change;
  };
  const Case cases[] = {
      {"a contact in a square worked", [&] { return LogContact(book, sameSquare); }},
      {"a contact in a new square", [&] { return LogContact(book, newSquare); }},
      {"a correction", [&] { return CorrectContact(book, newSquare, corrected); }},
      {"a deletion", [&] { return DeleteContact(book, corrected); }},
      {"a contact with details", [&] { return LogContact(book, detailed, details); }},
      {"its correction to another key",
       [&] { return CorrectContact(book, detailed, detailedNow); }},
      {"its deletion", [&] { return DeleteContact(book, detailedNow); }},
  };
  for (const Case& c : cases) {
    LogOutcome outcome = LogOutcome::kFailed;
    const long trips = RoundTripsOf(station.program(), [&] { outcome = c.change().outcome; });
    EXPECT_EQ(outcome, LogOutcome::kLogged) << c.what;
    EXPECT_LE(trips, 3) << c.what;
  }
}

}  // namespace
}  // namespace kelvor::test

namespace kelvor::test {
namespace {

// A contact with details logged again on a server is a duplicate, and
// changes nothing: its details row never goes in for a contact of the log.
TEST(ServerRoundTrips, AContactWithDetailsLoggedAgainIsADuplicate) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation station(h.storeUri, "FM05");
  LogbookContext& book = station.program().logbook;
  const QsoRecord q = MakeQso("FM05", 'B', "FN31", "W1AW", 33570, 1405, 4, "NC");
  ContactDetails details;
  details.operatorCall = "K1OP";
  ASSERT_EQ(LogContact(book, q, details).outcome, LogOutcome::kLogged);
  details.operatorCall = "K2OP";
  const LogReport again = LogContact(book, q, details);
  EXPECT_EQ(again.outcome, LogOutcome::kDuplicate) << "status " << again.status;
  ContactDetails stored;
  ASSERT_EQ(ReadDetails(book, q, stored), 0);
  EXPECT_EQ(stored.operatorCall, "K1OP");
  std::vector<std::string> lines;
  ASSERT_EQ(book.records.Server()->ReadLines("TEST", lines), 0);
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace kelvor::test
