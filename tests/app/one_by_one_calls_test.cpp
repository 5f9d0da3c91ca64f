// 1x1 calls (K1A, W0X, K0X/P) wherever a call is checked: the setup's
// station call, the form's call field, the lookup by call and the
// check-partial list.
#include <gtest/gtest.h>

#include <vector>

#include "app/logging_script.h"
#include "screens/stations/known_stations.h"
#include "screens/stations/station_lists.h"

namespace kelvor::test {
namespace {

// The calls of the log text's lines (46 characters and CR LF each).
std::vector<std::string> LoggedCalls(const Harness& h) {
  const std::string text = ReadFile(h.File("TEST.DT5"));
  std::vector<std::string> calls;
  for (size_t at = 0; at + 48 <= text.size(); at += 48)
    calls.push_back(TrimRight(text.substr(at + 17, 10)));
  return calls;
}

TEST(OneByOneCalls, AreTheStationCallLoggedAndLookedUp) {
  LogHarness h;
  h.Setup("TEST", "0", "FM05", "NC", "W0X");
  h.Then([&] { EXPECT_EQ(h.Text(1, 59, 3), "W0X"); });
  TypeContact(h, 'B', 0, "K1A", "FN31");
  TypeContact(h, 'B', 0, "K0X/P", "FN42");
  h.Key(FKey(6));
  h.Type("K1A\r");
  h.Then([&] { EXPECT_EQ(h.Text(4, 43, 35), "K1A        B    FN31 12/01/91 14:05"); });
  h.Esc();
  h.Exit();
  h.Run();
  EXPECT_EQ(LoggedCalls(h), (std::vector<std::string>{"K1A", "K0X/P"}));
  EXPECT_EQ(GetTrimmed(h.program->config.stationCall), "W0X");
}

TEST(OneByOneCalls, CountAsCallsInTheCheckPartialList) {
  KnownStationsBuilder builder;
  ListCount count;
  ReadCheckPartial("K1A\nW0X\nK0X/P\nDL/K1A\nK1\nKA1\n", builder, count);
  const std::shared_ptr<const KnownStations> known = builder.Finish();
  std::vector<std::string> calls;
  for (uint32_t id = 0; id < known->calls().size(); ++id)
    calls.emplace_back(known->calls().Call(id));
  EXPECT_EQ(calls, (std::vector<std::string>{"DL/K1A", "K0X/P", "K1A", "W0X"}));
  EXPECT_EQ(count.skipped, 2u) << "K1 and KA1";
}

}  // namespace
}  // namespace kelvor::test
