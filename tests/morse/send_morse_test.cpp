#include <gtest/gtest.h>

#include <string>

#include "base/platform/keys.h"
#include "morse/morse_fixture.h"
#include "screens/morse/morse.h"
#include "screens/morse/morse_timing.h"

namespace kelvor::test {
namespace {

constexpr double kUs = 1e-6;

using SendMorseTest = MorseFixture;

TEST_F(SendMorseTest, KeysTEBlankTEAtEachSpeedToTheMicrosecond) {
  struct Case {
    int16_t cwSpeed;
    double d, u;
  } cases[] = {{2020, 0.06, 0.06}, {1020, 0.06, (6 - 1.86) / 19}, {505, 0.24, 0.24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cwSpeed);
    h.sim.keyer.edges.clear();
    p.config.cwSpeed = c.cwSpeed;
    const double t0 = Now();
    SendMorse(p, "TE TE");
    const double d = c.d, u = c.u;
    // T, 3u, E, 3u, 4u for the blank, T, 3u, E, 3u.
    const Element want[] = {{0, 3 * d},
                            {3 * d + 3 * u, 4 * d + 3 * u},
                            {4 * d + 10 * u, 7 * d + 10 * u},
                            {7 * d + 13 * u, 8 * d + 13 * u}};
    std::vector<Element> got = Keyed();
    ASSERT_EQ(got.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(got[i].down - t0, want[i].down, kUs) << "element " << i;
      EXPECT_NEAR(got[i].up - t0, want[i].up, kUs) << "element " << i;
    }
    EXPECT_NEAR(Now() - t0, 8 * d + 16 * u, kUs) << "the last gap belongs to the text";
    EXPECT_FALSE(h.sim.keyer.edges.back().down);
  }
}

// The PARIS word with its word gap is 50 units: at any pair of speeds it
// takes exactly the minute divided by the overall speed.
TEST_F(SendMorseTest, ParisTakesOneWordAtTheOverallSpeed) {
  for (int16_t speed : {2020, 1020, 505, 1320, 520}) {
    p.config.cwSpeed = speed;
    const double t0 = Now();
    SendMorse(p, "PARIS ");
    EXPECT_NEAR(Now() - t0, 60.0 / (speed / 100), 2 * kUs) << speed;
  }
  p.switches.loopRate = 0;  // before the start-up's calibration: the same timing
  p.config.cwSpeed = 2020;
  const double t0 = Now();
  SendMorse(p, "PARIS ");
  EXPECT_NEAR(Now() - t0, 3.0, 2 * kUs);
}

TEST_F(SendMorseTest, ColonAndCharactersOutsideTheTableAreTimedAsABlank) {
  auto keyed = [&](const std::string& text) {
    h.sim.keyer.edges.clear();
    const double t0 = Now();
    SendMorse(p, text);
    std::vector<double> times;
    for (const Element& e : Keyed()) times.insert(times.end(), {e.down - t0, e.up - t0});
    times.push_back(Now() - t0);
    return times;
  };
  const std::vector<double> blank = keyed("E E");
  for (std::string odd : {"E:E", "E;E", "EaE", "E\x7f" "E", "E\x01" "E", "E\xff" "E"}) {
    std::vector<double> got = keyed(odd);
    ASSERT_EQ(got.size(), blank.size()) << odd;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], blank[i], kUs) << odd;
  }
}

TEST_F(SendMorseTest, ShowsPromptAndTextThenClearsBothRows) {
  SendMorse(p, "CQ TEST");
  ASSERT_EQ(display.frames.size(), 7u);
  EXPECT_EQ(display.frames[0].row24.substr(0, 54),
            "Push <ESC> to abort transmition, <F1> to toggle sound.");
  EXPECT_EQ(display.frames[0].row25, "CQ TEST" + std::string(73, ' '));
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  EXPECT_EQ(h.Row(25), std::string(80, ' '));
  EXPECT_EQ(Sent(), "CQ TEST");
}

TEST_F(SendMorseTest, LongTextScrollsSoTheCurrentCharacterStaysInColumn40) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += char('A' + i % 26);
  SendMorse(p, text);
  ASSERT_EQ(display.frames.size(), 120u);
  for (int i = 1; i <= 120; ++i) {
    const auto& f = display.frames[size_t(i - 1)];
    SCOPED_TRACE(i);
    EXPECT_EQ(f.cursorRow, 25);
    if (i <= 40) {
      EXPECT_EQ(f.cursorCol, i);
      EXPECT_EQ(f.row25, text.substr(0, 80));
    } else if (i <= 80) {
      EXPECT_EQ(f.cursorCol, 40);
      EXPECT_EQ(f.row25, text.substr(size_t(i - 40), 80));
      EXPECT_EQ(f.row25[39], text[size_t(i - 1)]);
    } else {
      EXPECT_EQ(f.cursorCol, i - 40);
      EXPECT_EQ(f.row25, text.substr(40, 80));
    }
  }
}

TEST_F(SendMorseTest, TextOf80NeverScrolls) {
  std::string text(80, 'E');
  text[79] = 'T';
  SendMorse(p, text);
  ASSERT_EQ(display.frames.size(), 80u);
  for (size_t i = 0; i < 80; ++i) {
    EXPECT_EQ(display.frames[i].row25, text);
    EXPECT_EQ(display.frames[i].cursorCol, int(i) + 1);
  }
}

TEST_F(SendMorseTest, EscWhileKeyingStopsBeforeTheNextCharacter) {
  const double t0 = Now();
  // "T" is 0..0.18 s, its gap to 0.36, "E" 0.36..0.42: Esc in the "E".
  h.sim.keyboard.TypeAt(t0 + 0.39, Key::Char(kEsc));
  SendMorse(p, "TEST");
  EXPECT_EQ(Sent(), "TE");
  EXPECT_FALSE(h.sim.keyer.edges.back().down);
  EXPECT_LT(Now() - t0, 0.61) << "returns at the end of the E's gap, not later";
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  EXPECT_EQ(h.Row(25), std::string(80, ' '));
  EXPECT_TRUE(h.sim.speaker.tones.empty());
}

TEST_F(SendMorseTest, F1TogglesTheSidetoneBetweenCharacters) {
  const double t0 = Now();
  h.sim.keyboard.TypeAt(t0 + 0.1, FKey(1));  // during "T": sidetone from "E" on
  SendMorse(p, "TEE");
  EXPECT_TRUE(p.switches.sidetoneOn);
  std::vector<Element> keyed = Keyed();
  const auto& tones = h.sim.speaker.tones;
  ASSERT_EQ(tones.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(tones[i].hz, 1000);
    EXPECT_NEAR(tones[i].start, keyed[i + 1].down, kUs);
    EXPECT_NEAR(tones[i].start + tones[i].seconds, keyed[i + 1].up, kUs);
  }
}

TEST_F(SendMorseTest, TwoQueuedF1PressesLeaveTheSidetoneAsItWas) {
  const double t0 = Now();
  h.sim.keyboard.TypeAt(t0 + 0.1, FKey(1));
  h.sim.keyboard.TypeAt(t0 + 0.1, FKey(1));
  SendMorse(p, "TEE");
  EXPECT_FALSE(p.switches.sidetoneOn);
  EXPECT_TRUE(h.sim.speaker.tones.empty());
  EXPECT_EQ(Sent(), "TEE");
}

TEST_F(SendMorseTest, OtherKeysDuringSendingAreDropped) {
  const double t0 = Now();
  h.sim.keyboard.TypeAt(t0 + 0.1, Key::Char('X'));
  h.sim.keyboard.TypeAt(t0 + 0.1, FKey(3));
  SendMorse(p, "TE");
  EXPECT_EQ(Sent(), "TE");
  EXPECT_TRUE(h.sim.keyboard.Done());
}

TEST_F(SendMorseTest, EmptyTextKeysNothing) {
  const double t0 = Now();
  SendMorse(p, "");
  EXPECT_TRUE(Keyed().empty());
  EXPECT_NEAR(Now(), t0, kUs);
  EXPECT_EQ(h.Row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace kelvor::test
