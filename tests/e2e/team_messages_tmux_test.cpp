// Team messages between three workstations of one contest on the server,
// each the built program in its own tmux pane: Shift-F8 as a terminal
// sends it, a message to all and one to a single workstation, each shown
// on the receivers' row 24 while their operators are in the middle of a
// call, which they then finish and log as typed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "support/harness.h"
#include "support/pg_server.h"
#include "support/tmux_pane.h"

namespace kelvor::test {
namespace {

struct Pc {
  explicit Pc(const std::string& uri) : pane(dir.path(), "export KELVOR_STORE='" + uri + "'") {}
  TempDir dir;
  TmuxPane pane;
};

// Shift-F8 and, in its window, the key of the line that holds `name`
// (all for none), then the message and Enter.
bool Send(TmuxPane& from, const std::string& name, const std::string& text) {
  from.Keys("S-F8");
  if (!from.WaitFor([](TmuxPane& p) { return p.Screen().find("0  all workstations") !=
                                              std::string::npos; }))
    return false;
  std::string key = "0";
  for (const std::string& row : from.Rows())
    if (!name.empty() && row.find(name) != std::string::npos)
      key = row.substr(row.find_first_of("123456789"), 1);
  from.Keys(key);
  if (!from.WaitForRow(25, "Message:")) return false;
  from.Keys(text + " Enter");
  return from.WaitForRow(24, "Sent to ");
}

TEST(TeamMessagesTmux, ToAllAndToOneReachRow24WhileTheOthersType) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string uri = PgServer::Get().NewDatabase();
  auto a = std::make_unique<Pc>(uri), b = std::make_unique<Pc>(uri),
       c = std::make_unique<Pc>(uri);
  for (Pc* pc : {a.get(), b.get(), c.get()}) {
    ASSERT_TRUE(pc->pane.SetUpContest()) << pc->pane.Screen();
  }
  // B and C are in the middle of a call.
  b->pane.Keys("A Enter Enter W1");
  c->pane.Keys("B Enter Enter K2");
  ASSERT_TRUE(b->pane.WaitForRow(20, "W1_"));
  ASSERT_TRUE(c->pane.WaitForRow(20, "K2_"));

  ASSERT_TRUE(Send(a->pane, "", "QRV-1296-NOW")) << a->pane.Screen();
  for (Pc* pc : {b.get(), c.get()}) {
    EXPECT_TRUE(pc->pane.WaitFor([](TmuxPane& p) {
      return p.Row(24).rfind("From ", 0) == 0 &&
             p.Row(24).find(": QRV-1296-NOW") != std::string::npos;
    })) << pc->pane.Screen();
  }
  EXPECT_NE(b->pane.Row(20).find("W1_"), std::string::npos) << b->pane.Screen();

  // C to B alone, and both go on with their calls.
  const std::string bName = std::filesystem::canonical(b->dir.path()).string();
  ASSERT_TRUE(Send(c->pane, bName, "B-ONLY")) << c->pane.Screen();
  EXPECT_TRUE(b->pane.WaitFor(
      [](TmuxPane& p) { return p.Row(24).find(": B-ONLY") != std::string::npos; }))
      << b->pane.Screen();
  EXPECT_NE(c->pane.Row(20).find("K2_"), std::string::npos) << c->pane.Screen();
  // One after the other: this is about the keys, not about two
  // contacts at the same moment.
  const std::pair<Pc*, std::string> rest[] = {{b.get(), "AW FM19"}, {c.get(), "XY FN31"}};
  for (const auto& [pc, callAndGrid] : rest) {
    const std::string call = callAndGrid.substr(0, 2), grid = callAndGrid.substr(3);
    pc->pane.Keys(call + " Enter " + grid + " Enter");
    ASSERT_TRUE(pc->pane.WaitForRow(25, "Log contact")) << pc->pane.Screen();
    pc->pane.Keys("Enter");
    EXPECT_TRUE(pc->pane.WaitForRow(22, grid + " needs:")) << pc->pane.Screen();
  }

  // A's last messages: its own to all, not C's to B.
  a->pane.Keys("S-F8");
  ASSERT_TRUE(a->pane.WaitFor(
      [](TmuxPane& p) { return p.Screen().find("L  read the last") != std::string::npos; }));
  a->pane.Keys("L");
  ASSERT_TRUE(a->pane.WaitFor(
      [](TmuxPane& p) { return p.Screen().find("The last messages") != std::string::npos; }));
  EXPECT_NE(a->pane.Screen().find("to all"), std::string::npos) << a->pane.Screen();
  EXPECT_NE(a->pane.Screen().find("QRV-1296-NOW"), std::string::npos) << a->pane.Screen();
  EXPECT_EQ(a->pane.Screen().find("B-ONLY"), std::string::npos) << a->pane.Screen();
  a->pane.Keys("x");

  for (Pc* pc : {a.get(), b.get(), c.get()}) {
    pc->pane.Keys("F10");
    ASSERT_TRUE(pc->pane.WaitForRow(25, "Exit to DOS")) << pc->pane.Screen();
    pc->pane.Keys("y");
    EXPECT_TRUE(pc->pane.WaitFor(
        [](TmuxPane& p) { return p.Screen().find("EXIT=0") != std::string::npos; }))
        << pc->pane.Screen();
  }
}

}  // namespace
}  // namespace kelvor::test
