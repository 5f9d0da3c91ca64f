#include "screens/bearing/bearing.h"

#include <gtest/gtest.h>

#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/key_bar.h"
#include "support/harness.h"

namespace kelvor {
namespace {

using test::Harness;

const std::string kBlankArea(38, ' ');

// The work area, rows 19..22 from column 42.
std::vector<std::string> WorkArea(const Harness& h) {
  std::vector<std::string> rows;
  for (int r = 19; r <= 22; ++r) rows.push_back(h.Text(r, 42, 38));
  return rows;
}

std::vector<std::string> Result(const std::string& grid, const std::string& to,
                                const std::string& from, const std::string& miles) {
  auto pad = [](std::string s) {
    s.resize(38, ' ');
    return s;
  };
  return {pad("Target station's Grid: " + grid), pad("Azimuth to   station : " + to),
          pad("Azimuth from station : " + from), pad("Distance             : " + miles)};
}

// The bearing routine alone on a program that was not started: station
// grid and the offered grid set by hand, keys scripted.
Program& Ready(Harness& h, const std::string& station) {
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  SetText(p.config.stationGrid, station);
  p.config.utcTime = int16_t(UtcNowHhmm(p));  // no minute change, no alarm check
  p.form.lastGrid = station;
  return p;
}

uint8_t AttrOf(Program& p, Colour element) {
  UseColour(p, element);
  return p.screen.colour.attr;
}

TEST(BearingRoutine, ShowsLabelsAndValuesInTheirColours) {
  Harness h;
  Program& p = Ready(h, "FM19");
  h.Type("FN20\r");
  BearingDistance(p, p.form.lastGrid);
  EXPECT_EQ(WorkArea(h), Result("FN20", "   56:14 Deg.", "  237:31 Deg.", "  126.35 Miles"));
  EXPECT_EQ(p.form.lastGrid, "FN20");
  EXPECT_EQ(h.Beeps(), 0);
  const uint8_t label = AttrOf(p, Colour::kLabel), value = AttrOf(p, Colour::kValue);
  ASSERT_NE(label, value);
  for (int r = 19; r <= 22; ++r) {
    EXPECT_EQ(h.Attr(r, 42), label) << r;
    EXPECT_EQ(h.Attr(r, 64), label) << r;
    EXPECT_EQ(h.Attr(r, 65), value) << r;
  }
}

TEST(BearingRoutine, PromptsWithTheHelpOnlyBarAndTheOfferedGrid) {
  Harness h;
  Program& p = Ready(h, "EM73");
  p.form.lastGrid = "FN42";
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 23), "Enter target grid: FN42");
    EXPECT_EQ(h.Row(24), KeyBarText(p, bar::kHelpOnly, false, false));
    EXPECT_EQ(p.screen.currentKeyBar, bar::kHelpOnly);
  });
  h.Enter();
  BearingDistance(p, p.form.lastGrid);
  EXPECT_EQ(WorkArea(h), Result("FN42", "   46:38 Deg.", "  235:18 Deg.", "  980.95 Miles"));
}

TEST(BearingRoutine, RefusedEntriesBeepAndOfferTheLastGridAgain) {
  struct Case {
    const char* typed;
    const char* why;
  } cases[] = {
      {"SA00", "first letter beyond R"}, {"FN2", "three characters"},
      {"1N20", "digit for a letter"},    {"F120", "digit for a letter"},
      {"FNA0", "letter for a digit"},    {"FN2 ", "blank for a digit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + ": " + c.why);
    Harness h;
    Program& p = Ready(h, "FN42");
    p.form.lastGrid = "FN20";
    h.Type(c.typed);
    h.Enter();
    // The field starts from the offered grid again, not the refused text.
    h.Then([&] { EXPECT_EQ(h.Text(19, 42, 23), "Enter target grid: FN20"); });
    h.Esc();
    BearingDistance(p, p.form.lastGrid);
    EXPECT_EQ(h.Beeps(), 1);
    EXPECT_EQ(p.form.lastGrid, "FN20");
    EXPECT_EQ(WorkArea(h), std::vector<std::string>(4, kBlankArea));
  }
}

TEST(BearingRoutine, OtherFunctionKeysBeepAndF1ShowsTheTopic) {
  Harness h;
  Program& p = Ready(h, "FN42");
  h.Key(FKey(2));
  h.Key(FKey(1));
  h.Then([&] {
    bool shown = false;
    for (int r = 1; r <= 25; ++r) shown = shown || h.Row(r).find("\xc9 Bearing and distance ") != std::string::npos;
    EXPECT_TRUE(shown) << "no help window for TGRID";
  });
  h.Type(" ");  // closes the help window
  h.Then([&] { EXPECT_EQ(h.Text(19, 42, 19), "Enter target grid: "); });
  h.Type("AS00\r");  // the second letter may be S
  BearingDistance(p, p.form.lastGrid);
  EXPECT_EQ(h.Beeps(), 1);
  EXPECT_EQ(p.form.lastGrid, "AS00");
  EXPECT_EQ(h.Text(19, 42, 27), "Target station's Grid: AS00");
}

// Through the logging screen: F4 in the band field.
TEST(BearingCommand, F4ShowsBearingsAndDistance) {
  struct Case {
    const char *station, *typed, *grid, *to, *from, *miles;
  } cases[] = {
      {"FM19", "FN20", "FN20", "   56:14 Deg.", "  237:31 Deg.", "  126.35 Miles"},
      {"FN42", "jo01", "JO01", "   52:57 Deg.", "  289:03 Deg.", " 3308.02 Miles"},  // upper-cased
      {"FN42", "", "FN42", "    0:00 Deg.", "  180:00 Deg.", "    0.00 Miles"},  // own grid offered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " -> " + c.grid);
    Harness h;
    h.Setup("TEST", "0", c.station, "NC", "W4ABC");
    h.Key(FKey(4));
    h.Type(c.typed);
    h.Enter();
    h.Then([&] {
      EXPECT_EQ(WorkArea(h), Result(c.grid, c.to, c.from, c.miles));
      EXPECT_EQ(h.Beeps(), 0);  // the exit question beeps as every question does
    });
    h.Exit();
    h.Run();
  }
}

TEST(BearingCommand, EscClearsAnEarlierResultAndKeepsTheTarget) {
  Harness h;
  h.Setup("TEST", "0", "EM73", "NC", "W4ABC");
  h.Key(FKey(4));
  h.Type("FN42\r");
  h.Then([&] { EXPECT_EQ(h.Text(22, 42, 37), "Distance             :   980.95 Miles"); });
  h.Key(FKey(4));
  h.Then([&] { EXPECT_EQ(h.Text(19, 42, 23), "Enter target grid: FN42"); });
  h.Esc();
  h.Then([&] { EXPECT_EQ(WorkArea(h), std::vector<std::string>(4, kBlankArea)); });
  h.Key(FKey(4));  // the accepted target is still offered after Esc
  h.Then([&] { EXPECT_EQ(h.Text(19, 42, 23), "Enter target grid: FN42"); });
  h.Esc();
  h.Then([&] { EXPECT_EQ(h.Beeps(), 0); });
  h.Exit();
  h.Run();
}

}  // namespace
}  // namespace kelvor
