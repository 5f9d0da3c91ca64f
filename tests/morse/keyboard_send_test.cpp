#include <gtest/gtest.h>

#include "base/platform/keys.h"
#include "morse/morse_fixture.h"

namespace kelvor::test {
namespace {

std::vector<Key> Keys(const std::string& text) {
  std::vector<Key> keys;
  for (unsigned char c : text) keys.push_back(Key::Char(c));
  return keys;
}

class KeyboardSendTest : public MorseFixture {
 protected:
  void Run() {
    KeyboardSend(p);
    EXPECT_TRUE(h.sim.keyboard.Done()) << "keys left over";
    EXPECT_EQ(h.Row(24), std::string(80, ' '));
    EXPECT_EQ(h.Row(25), std::string(80, ' '));
  }
};

TEST_F(KeyboardSendTest, SendsWhatIsTypedInUpperCase) {
  h.sim.keyboard.TypeAhead(Keys("cq de w4abc"));
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 77),
              "Push <ESC> to abort XMIT, <F1> to toggle sound, <F2> to send continuos tone. ");
    EXPECT_EQ(h.Text(25, 1, 12), "CQ DE W4ABC ");
  });
  h.Esc();
  Run();
  EXPECT_EQ(Sent(), "CQ DE W4ABC");
}

TEST_F(KeyboardSendTest, KeysOutsideTheSetChangeNothingWhileACharacterIsKeyed) {
  const double t0 = Now();
  h.sim.keyboard.TypeAhead(Keys("0E"));
  // "0" is five dashes: these come between its elements.
  h.sim.keyboard.TypeAt(t0 + 0.1, Key::Char('%'));
  h.sim.keyboard.TypeAt(t0 + 0.3, Key::Char(':'));
  h.sim.keyboard.TypeAt(t0 + 0.5, Key::Char('\r'));
  h.sim.keyboard.TypeAt(t0 + 0.5, FKey(5));
  h.Esc();
  Run();
  EXPECT_EQ(Sent(), "0E");
  std::vector<Element> keyed = Keyed();
  ASSERT_EQ(keyed.size(), 6u);
  EXPECT_NEAR(keyed[5].down - keyed[4].up, 0.18, 1e-6) << "the 0 ends with its full gap";
}

TEST_F(KeyboardSendTest, BlankPausesFourUnitsOnTopOfTheCharacterGap) {
  h.sim.keyboard.TypeAhead(Keys("E E"));
  h.Esc();
  Run();
  std::vector<Element> keyed = Keyed();
  ASSERT_EQ(keyed.size(), 2u);
  EXPECT_NEAR(keyed[1].down - keyed[0].up, 7 * 0.06, 1e-6);
}

TEST_F(KeyboardSendTest, BackspaceTakesBackOnlyACharacterWaitingBehindAnother) {
  struct Case {
    const char* typed;   // typed before sending starts
    double at;           // Backspace pressed this long after the start
    const char* sent;
  } cases[] = {
      {"AB", 0, "A"},      // both waiting: B is taken back
      {"A", 0.03, "A"},    // A is being keyed: too late
      {"ETS", 0.03, "ET"}, // E keyed, T and S waiting: S goes
      {"ET", 0.03, "ET"},  // only T waiting: it is the next to send
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    h.sim.keyer.edges.clear();
    const double t0 = Now();
    if (c.at == 0) {
      std::vector<Key> keys = Keys(c.typed);
      keys.push_back(Key::Char(kBackspace));
      h.sim.keyboard.TypeAhead(keys);
    } else {
      h.sim.keyboard.TypeAhead(Keys(c.typed));
      h.sim.keyboard.TypeAt(t0 + c.at, Key::Char(kBackspace));
    }
    h.Esc();
    Run();
    EXPECT_EQ(Sent(), c.sent);
  }
}

TEST_F(KeyboardSendTest, EightyWaitingCharactersStopTheTyping) {
  std::vector<Key> keys = Keys(std::string(80, 'E') + "T");
  h.sim.keyboard.TypeAhead(keys);
  h.Then([&] { EXPECT_EQ(h.Row(25), std::string(80, 'E')); });
  h.Esc();
  Run();
  EXPECT_EQ(Sent(), std::string(80, 'E')) << "the T typed at the limit is dropped";
}

TEST_F(KeyboardSendTest, EscIsHonouredAtTheTypeAheadLimit) {
  std::vector<Key> keys = Keys(std::string(80, 'E'));
  keys.push_back(Key::Char(kEsc));
  h.sim.keyboard.TypeAhead(keys);
  Run();
  EXPECT_EQ(Sent(), "");
}

TEST_F(KeyboardSendTest, EscBehindManyKeysStopsAfterTheElementBeingKeyed) {
  // However many keys wait behind the limit of 80, the poll after the
  // element takes them all, and so the Esc behind them.
  for (int queued : {100, 200}) {
    SCOPED_TRACE(queued);
    h.sim.keyer.edges.clear();
    const double t0 = Now();
    h.sim.keyboard.TypeAhead(Keys("0"));  // five dashes
    for (int i = 0; i < queued; ++i) h.sim.keyboard.TypeAt(t0 + 0.1, Key::Char('E'));
    h.sim.keyboard.TypeAt(t0 + 0.1, Key::Char(kEsc));  // while the first dash is keyed
    Run();
    std::vector<Element> keyed = Keyed();
    ASSERT_EQ(keyed.size(), 1u) << "only the dash under way goes out";
    EXPECT_NEAR(keyed[0].up - keyed[0].down, 0.18, 1e-6) << "and it goes out whole";
  }
}

TEST_F(KeyboardSendTest, TypingOnPastColumn80ScrollsTheLine) {
  std::string first(79, 'E');
  h.sim.keyboard.TypeAhead(Keys(first + "T"));
  const double t0 = Now();
  // While the first E is keyed: 79 are waiting, two more are taken.
  h.sim.keyboard.TypeAt(t0 + 0.03, Key::Char('A'));
  h.sim.keyboard.TypeAt(t0 + 0.03, Key::Char('N'));
  h.Then([&] { EXPECT_EQ(h.Row(25), std::string(78, 'E') + "TA"); });
  h.Esc();
  Run();
  EXPECT_EQ(Sent(), first + "TA") << "N came with 80 waiting";
}

TEST_F(KeyboardSendTest, F2HoldsTheCarrierBetweenElementsUntilAKey) {
  const double t0 = Now();
  h.sim.keyboard.TypeAhead(Keys("A"));
  h.sim.keyboard.TypeAt(t0 + 0.01, FKey(2));  // seen after the A's dot
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 36), "Push any key to stop continuos tone.");
    EXPECT_TRUE(h.sim.keyer.edges.back().down);
  });
  h.sim.keyboard.Pause(1.5);
  h.Type("x");  // ends the carrier, is not sent
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 9), "Push <ESC"); });
  h.Esc();
  Run();
  std::vector<Element> keyed = Keyed();
  ASSERT_EQ(keyed.size(), 3u);
  EXPECT_NEAR(keyed[0].up - keyed[0].down, 0.06, 1e-6);
  EXPECT_NEAR(keyed[1].up - keyed[1].down, 1.5, 0.01);
  EXPECT_NEAR(keyed[2].down - keyed[1].up, 0.06, 1e-6) << "a dot's gap after the carrier";
  EXPECT_NEAR(keyed[2].up - keyed[2].down, 0.18, 1e-6) << "the A goes on with its dash";
}

}  // namespace
}  // namespace kelvor::test
