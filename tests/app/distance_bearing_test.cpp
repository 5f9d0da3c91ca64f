// Row 22 under distance rules: the bearing in whole degrees and the km
// the contact scores, from the station's own subsquare, as soon as the
// other station's locator is typed.
#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "contest/core/logging_rules.h"
#include "screens/bearing/bearing.h"
#include "screens/ui/colour.h"
#include "support/region1_station.h"

namespace kelvor::test {
namespace {

TEST(DistanceBearing, RowTwentyTwoFollowsTheLocatorInKm) {
  struct Case {
    const char* locator;
    const char* shown;
  } cases[] = {
      {"JN79ES", "Az 124\xF8      122 km"},
      {"JO60LJ", "Az   0\xF8        0 km"},
      {"IO91WM", "Az 283\xF8      923 km"},
      // Four characters: from the square's centre.
      {"JN79", "Az 124\xF8      176 km"},
      {"JN7", "                   "},
      {"JN79E", "                   "},
      {"JS79AA", "                   "},
  };
  Harness h;
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  SetText(p.config.stationGrid, "JO60");
  SetText(p.config.stationSubsquare, "LJ");
  SetRules(p.config, *RulesNamed("IARU-R1"));
  for (const Case& c : cases) {
    ShowGridBearing(p, c.locator);
    EXPECT_EQ(h.Text(22, 22, 19), c.shown) << c.locator;
  }
  EXPECT_EQ(p.form.lastGrid, "JN79") << "the last locator shown is the grid F4 offers";
}

TEST(DistanceBearing, TheFormShowsItAsTheGridIsTyped) {
  LogHarness h;
  h.options.rules = RulesNamed("IARU-R1");
  h.Setup("TEST", "0", "JO60LJ", "", "OK1ABC");
  h.Type("B\r\rOK1KKW\r\r10\r");  // the report offered, the serial received
  h.Type("JN7");
  h.Then([&] { EXPECT_EQ(h.Text(22, 22, 19), std::string(19, ' ')); });
  h.Type("9");
  h.Then([&] { EXPECT_EQ(h.Text(22, 22, 19), "Az 124\xF8      176 km") << h.ScreenText(); });
  h.Key(AltFKey(9));
  h.Then([&] { EXPECT_EQ(h.Text(22, 22, 19), std::string(19, ' ')) << "a new entry"; });
  h.Exit();
  h.Run();
}

}  // namespace
}  // namespace kelvor::test
