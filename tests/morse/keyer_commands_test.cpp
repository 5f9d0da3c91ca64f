// The keyer's commands in the running program: Alt-F5 stores a message,
// the Ctrl bar shows it, Ctrl-F1 sends it, F9 sends typed text.
#include <gtest/gtest.h>

#include "morse/keying_record.h"
#include "support/harness.h"

namespace kelvor::test {
namespace {

TEST(KeyerCommands, StoredMessageIsSavedShownAndSent) {
  Harness h;
  h.Setup();
  h.Key(AltFKey(5));
  h.Type("CQ :1");
  h.Enter();
  h.Enter();
  h.Enter();
  h.Type("CQ");
  h.Enter();
  h.Enter();
  h.Key(FKey(1));
  h.Esc();
  h.sim.keyboard.Press({true, false});
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 9), "1CQ     2"); });
  h.sim.keyboard.Press({false, false});
  h.Key(CtrlFKey(1));
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  // A new contest sends at 5 words per minute: dit and unit 0.24 s.
  EXPECT_EQ(Decode(Elements(h.sim.keyer.edges), 0.24, 0.24), "CQ W4ABC");
  EXPECT_NE(ReadFile(h.File("TEST.DT0")).find("CQ    CQ :1 "), std::string::npos);
}

TEST(KeyerCommands, F9SendsTypedTextUntilEsc) {
  Harness h;
  h.Setup();
  h.Key(FKey(9));
  h.sim.keyboard.TypeAhead({Key::Char('T'), Key::Char('U')});
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(Decode(Elements(h.sim.keyer.edges), 0.24, 0.24), "TU");
}

}  // namespace
}  // namespace kelvor::test
