// A contest on a server over a slow network: what the call field shows
// while the operator types comes from memory, kept in step by the other
// workstations' news, and a contact costs a few round trips.
#include <gtest/gtest.h>

#include <fstream>

#include "app/logging_script.h"
#include "app/workstation.h"
#include "base/storage/pg_backend.h"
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
