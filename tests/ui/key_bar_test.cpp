#include "screens/ui/key_bar.h"

#include <gtest/gtest.h>

#include <cstring>

#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "support/harness.h"
#include "support/screen_key_bars.h"

namespace kelvor {
namespace {

using test::Harness;

TEST(KeyBar, LoggingBarFollowsCtrlAndAlt) {
  Harness h;
  Program& p = h.Make();
  std::memset(p.config.keyMessages, ' ', sizeof p.config.keyMessages);
  std::memcpy(p.config.keyMessages + 120 * 2, "CQ TST", 6);  // F3's description
  std::memcpy(p.config.keyMessages + 120 * 9, "73    ", 6);  // F10's

  struct Case {
    bool ctrl, alt;
    std::string cell2, cell3, cell10;
  } cases[] = {
      {false, false, "2Edit   ", "3Map    ", "0Exit   "},
      {false, true, "2Grid   ", "3Prt    ", "0DOS    "},
      {true, false, "2       ", "3CQ TST ", "073     "},
      {true, true, "2       ", "3CQ TST ", "073     "},  // Ctrl wins
  };
  for (const auto& c : cases) {
    std::string bar = KeyBarText(p, bar::kLogging, c.ctrl, c.alt);
    ASSERT_EQ(bar.size(), 80u);
    EXPECT_EQ(bar.substr(8, 8), c.cell2);
    EXPECT_EQ(bar.substr(16, 8), c.cell3);
    EXPECT_EQ(bar.substr(72, 8), c.cell10);
  }
  // The message editor's choice shows the messages whatever is held.
  EXPECT_EQ(KeyBarText(p, MessageChoiceKeyBar(), false, false).substr(16, 8), "3CQ TST ");
}

// The bars as they always stood, each now drawn from its screen's table.
const char* const kLoggingBar =
    "1Help   2Edit   3Map    4Find   5Sched  6QSOs/C 7QSOs/G 8Speed  9Key    0Exit   ";
const char* const kAltBar =
    "1Help   2Grid   3Prt    4Disk   5Fkeys  6Score  7       8Oper   9Clear  0DOS    ";
const char* const kAltTurnBar =
    "1Help   2Grid   3Prt    4Disk   5Fkeys  6Score  7Turn   8Oper   9Clear  0DOS    ";
const char* const kListBar =
    "1Help   2Edit   3Del    4       5       6       7       8       9       0       ";
// The log browser's: the list's, and its details.
const char* const kBrowserBar =
    "1Help   2Edit   3Del    4Detail 5       6       7       8       9       0       ";
const char* const kStartupBar =
    "1Help   2       3       4       5       6       7       8       9       0Exit   ";
const char* const kEditBar =
    "1Help   2Edit   3       4       5       6       7       8       9       0       ";
const char* const kMapBar =
    "1Help   2Enter  3Grid   4Toggle 5       6       7       8       9       0       ";
const char* const kHelpOnlyBar =
    "1Help   2       3       4       5       6       7       8       9       0       ";
// The operator's sign-in (Alt-F8): F6 lists the operator's contacts.
const char* const kOperatorBar =
    "1Help   2       3       4       5       6QSOs   7       8       9       0       ";
// With message 3 described as "CQ TST" and message 10 as "73".
const char* const kMessageBar =
    "1       2       3CQ TST 4       5       6       7       8       9       073     ";

TEST(KeyBar, EveryScreenShowsTheBarItAlwaysShowed) {
  struct Case {
    const char* screen;
    const KeyBar& bar;
    bool ctrl, alt, rotator;
    const char* text;
  } cases[] = {
      {"logging", LoggingKeyBar(), false, false, false, kLoggingBar},
      {"logging, Alt", LoggingKeyBar(), false, true, false, kAltBar},
      {"logging, Alt, a rotator", LoggingKeyBar(), false, true, true, kAltTurnBar},
      {"logging, a rotator", LoggingKeyBar(), false, false, true, kLoggingBar},
      {"logging, Ctrl", LoggingKeyBar(), true, false, false, kMessageBar},
      {"logging, Ctrl and Alt", LoggingKeyBar(), true, true, true, kMessageBar},
      {"start-up", StartupKeyBar(), false, false, false, kStartupBar},
      {"log browser", BrowserKeyBar(), false, false, false, kBrowserBar},
      {"log browser, Alt", BrowserKeyBar(), false, true, false, kBrowserBar},
      {"schedule list", ScheduleListKeyBar(), false, false, false, kListBar},
      {"schedule form", ScheduleFormKeyBar(), false, false, false, kEditBar},
      {"message editor", MessageEditorKeyBar(), true, false, false, kEditBar},
      {"map", MapKeyBar(), false, true, false, kMapBar},
      {"message choice", MessageChoiceKeyBar(), false, false, false, kMessageBar},
      {"help only", HelpOnlyKeyBar(), false, true, false, kHelpOnlyBar},
      {"operator sign-in", OperatorKeyBar(), false, false, false, kOperatorBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Harness h;
    h.sim.rotatorOn = c.rotator;
    Program& p = h.Make();
    std::memset(p.config.keyMessages, ' ', sizeof p.config.keyMessages);
    std::memcpy(p.config.keyMessages + 120 * 2, "CQ TST", 6);
    std::memcpy(p.config.keyMessages + 120 * 9, "73    ", 6);
    EXPECT_EQ(KeyBarText(p, c.bar, c.ctrl, c.alt), c.text);
  }
}

// The field editor draws the bar again whenever Ctrl or Alt changes: the
// screen's own, under its number, whichever screen it is.
TEST(KeyBar, ScreenZeroRedrawsTheScreensOwnBar) {
  struct Case {
    const char* screen;
    const KeyBar& bar;
    int16_t number;
    const char* withAlt;
  } cases[] = {
      {"logging", LoggingKeyBar(), bar::kLogging, kAltBar},
      {"log browser", BrowserKeyBar(), bar::kList, kBrowserBar},
      {"schedule form", ScheduleFormKeyBar(), bar::kEdit, kEditBar},
      {"map", MapKeyBar(), bar::kMap, kMapBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Harness h;
    Program& p = h.Make();
    ShowKeyBar(p, c.bar);
    h.sim.keyboard.Press({false, true});
    h.Then([&] {
      EXPECT_EQ(h.Row(24), c.withAlt);
      EXPECT_EQ(p.screen.currentKeyBar, c.number);
    });
    h.Enter();
    std::string text;
    int16_t code = 0;
    EditField(p, 25, 10, 4, "", text, 0x445, "", code);
  }
}

// The screens below the logging screen put its bar back by its number.
TEST(KeyBar, TheLoggingScreensNumberShowsItsBar) {
  Harness h;
  Program& p = h.Make();
  ShowKeyBar(p, MapKeyBar());
  ShowKeyBar(p, bar::kLogging);
  EXPECT_EQ(h.Row(24), kLoggingBar);
  EXPECT_EQ(p.screen.currentKeyBar, bar::kLogging);
}

TEST(KeyBar, ScreenZeroRedrawsTheLastBarInTheBarColour) {
  Harness h;
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  UseColour(p, Colour::kValue);
  ShowKeyBar(p, 99);
  EXPECT_EQ(p.screen.currentKeyBar, 99);
  p.screen.cells.Write(24, 1, std::string(80, 'x'), 0);
  ShowKeyBar(p, bar::kLast);
  EXPECT_EQ(h.Row(24),
            "1Help   2       3       4       5       6       7       8       9       0       ");
  EXPECT_EQ(h.Attr(24, 1), 0x6E);  // yellow on brown
  EXPECT_EQ(p.screen.colour.current, 2);  // the caller's colour is back
}

}  // namespace
}  // namespace kelvor
