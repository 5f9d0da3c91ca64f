#include "screens/ui/key_bar.h"

#include <gtest/gtest.h>

#include <cstring>

#include "screens/ui/colour.h"
#include "support/harness.h"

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
  EXPECT_EQ(KeyBarText(p, bar::kMessages, false, false).substr(16, 8), "3CQ TST ");
}

TEST(KeyBar, ScreenZeroRedrawsTheLastBarInTheBarColour) {
  Harness h;
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  UseColour(p, Colour::kValue);
  ShowKeyBar(p, 99);
  EXPECT_EQ(p.currentKeyBar, 99);
  p.screen.Write(24, 1, std::string(80, 'x'), 0);
  ShowKeyBar(p, bar::kLast);
  EXPECT_EQ(h.Row(24),
            "1Help   2       3       4       5       6       7       8       9       0       ");
  EXPECT_EQ(h.Attr(24, 1), 0x6E);  // yellow on brown
  EXPECT_EQ(p.colour.current, 2);  // the caller's colour is back
}

}  // namespace
}  // namespace kelvor
