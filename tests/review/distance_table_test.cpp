// The score table of a contest scored by distance, from contacts logged
// with their details through the contest-log service.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/logging_script.h"
#include "base/geo/locator_distance.h"
#include "contest/core/calendar.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "contest/logbook/logbook.h"
#include "screens/review/main_screen.h"
#include "screens/ui/colour.h"
#include "support/harness.h"
#include "support/region1_station.h"

namespace kelvor::test {
namespace {

struct R1Contact {
  char band;
  const char* call;
  const char* locator;
  int16_t hhmm;
};

// From JO60LJ: the small log of the score's hand reckoning (JN79ES 122
// km, JO70AA 87, JO62QM 238, JN89WX 353), OK1KKW twice on 144 MHz.
const std::vector<R1Contact> kLog = {
    {'B', "OK1KKW", "JN79ES", 1400}, {'B', "DL0GTH", "JO70AA", 1410},
    {'B', "OK1KKW", "JN89AA", 1420}, {'D', "OK1KKW", "JN79ES", 1500},
    {'D', "DF0MU", "JO62QM", 1510},  {'E', "OK2A", "JN89WX", 1600},
};

// A contact from JO60LJ logged through the contest-log service, with
// the exchange its details keep.
LogOutcome LogFromJo60lj(Program& p, const R1Contact& c, int serialSent, int serialReceived) {
  const QsoRecord q = MakeQso("JO60", c.band, std::string(c.locator).substr(0, 4), c.call,
                              DateToDay(50725), c.hhmm, mode::kSsb, "  ");
  ContactDetails d;
  d.reportSent = d.reportReceived = "59";
  d.serialSent = serialSent;
  d.serialReceived = serialReceived;
  d.locator = c.locator;
  d.ownLocator = "JO60LJ";
  return LogContact(p.logbook, q, d).outcome;
}

Program& Region1Contest(Harness& h, const char* rules) {
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  OpenRegion1Contest(p, "MAY", rules);
  int serial = 0;
  for (const R1Contact& c : kLog) {
    EXPECT_EQ(LogFromJo60lj(p, c, ++serial, 10), LogOutcome::kLogged) << c.call;
  }
  DrawMainScreen(p);
  return p;
}

TEST(DistanceTable, ContactsKmOdxAndScorePerBandByTheRules) {
  struct Case {
    const char* rules;
    const char *line144, *line432, *line1296, *total;
  } cases[] = {
      {"IARU-R1", "   2    209   122      211", "   2    360   238      362",
       "   1    353   353      354", "   5    922   353      927"},
      {"R1-BANDS", "   2    209   122      211", "   2    360   238      724",
       "   1    353   353    1,062", "   5    922   353    1,997"},
  };
  for (const Case& c : cases) {
    Harness h;
    Program& p = Region1Contest(h, c.rules);
    ShowScoreTable(p);
    EXPECT_EQ(h.Text(3, 2, 38), "      Band   QSO     km   ODX    Score") << c.rules;
    EXPECT_EQ(h.Text(5, 14, 26), c.line144) << c.rules;
    EXPECT_EQ(h.Text(7, 14, 26), c.line432) << c.rules;
    EXPECT_EQ(h.Text(9, 14, 26), c.line1296) << c.rules;
    EXPECT_EQ(h.Text(4, 14, 26), "   0      0     0        0") << c.rules;
    EXPECT_EQ(h.Text(17, 14, 26), c.total) << c.rules;
  }
}

// After the first look the table reads only what changed: a contact
// logged since counts, and one deleted takes its points away, so that
// the call's next contact on the band is no duplicate any more.
TEST(DistanceTable, LaterLooksSeeContactsLoggedAndDeleted) {
  Harness h;
  Program& p = Region1Contest(h, "IARU-R1");
  ShowScoreTable(p);
  EXPECT_EQ(h.Text(5, 14, 26), "   2    209   122      211");

  ASSERT_EQ(LogFromJo60lj(p, {'B', "DF0MU", "JO62QM", 1700}, 7, 45), LogOutcome::kLogged);
  ShowScoreTable(p);
  EXPECT_EQ(h.Text(5, 14, 26), "   3    447   238      450");

  // OK1KKW's first contact on 144 MHz goes; the one at 14:20 from JN89AA
  // (269 km, the band's ODX now) is the one that counts.
  const QsoRecord first =
      MakeQso("JO60", 'B', "JN79", "OK1KKW", DateToDay(50725), 1400, mode::kSsb, "  ");
  ASSERT_EQ(DeleteContact(p.logbook, first).outcome, LogOutcome::kLogged);
  ShowScoreTable(p);
  EXPECT_EQ(int64_t(PathBetween("JO60LJ", "JN89AA")->km), 269);
  EXPECT_EQ(h.Text(5, 14, 26), "   3    594   269      597");
}

// A correction in the browser that keeps the contact's key (its full
// locator, within the square the record holds) is scored anew.
TEST(DistanceTable, ALocatorCorrectedInTheBrowserIsScoredAnew) {
  LogHarness h;
  h.options.rules = RulesNamed("IARU-R1");
  h.Setup("TEST", "0", "JO60LJ", "", "OK1ABC");
  // Logged with the wrong subsquare of the right square.
  h.Type("B\r\rOK1KKW\r\r10\rJN79AA\r");
  h.Enter();
  const long long km = (long long)PathBetween("JO60LJ", "JN79AA")->km;
  char line[80];
  std::snprintf(line, sizeof line, "%4d%7lld%6lld%9lld", 1, km, km, km + 1);
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 26), line); });
  h.Key(FKey(2));
  h.Key(FKey(4));
  h.Type("\r\r\r\r\rJN79ES\r\r\r");
  h.Type("y");
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 26), "   1    122   122      123") << h.ScreenText(); });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// Contacts logged on the form are taken into the figures as they are
// logged, a change made meanwhile by other means is read, and a call
// worked again on the band scores nothing either way.
TEST(DistanceTable, ContactsOfTheFormAndOthersKeepTheTableTrueAndItsOdxListed) {
  LogHarness h;
  h.options.rules = RulesNamed("IARU-R1");
  h.Setup("TEST", "0", "JO60LJ", "", "OK1ABC");
  h.Type("B\r\rOK1KKW\r\r10\rJN79ES\r");
  h.Enter();
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 26), "   1    122   122      123"); });
  h.Then([&] {  // a change not made on the form: DL0GTH, 87 km
    EXPECT_EQ(LogFromJo60lj(*h.program, {'B', "DL0GTH", "JO70AA", 1410}, 2, 5),
              LogOutcome::kLogged);
  });
  h.Type("B\r\rDF0MU\r\r11\rJO62QM\r");
  h.Enter();
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 26), "   3    447   238      450") << h.ScreenText(); });
  h.Type("B\r\rOK1KKW\r");  // worked before on the band
  h.Enter();                   // "Possible duplicate": go on
  h.Type("\r12\rJN89AA\r");
  h.Enter();
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 26), "   3    447   238      450") << h.ScreenText(); });
  // Alt-F6: all station grids, then each band's ODX, then back.
  h.Key(AltFKey(6));
  h.Then([&] { EXPECT_EQ(h.Text(3, 2, 5), "(ALL)"); });
  h.Key(AltFKey(6));
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 2, 38), "      Band  ODX call   Locator   km   ");
    EXPECT_EQ(h.Text(5, 14, 27), "DF0MU      JO62QM   238    ");
    EXPECT_EQ(h.Text(4, 14, 27), std::string(27, ' '));
    EXPECT_EQ(h.Text(17, 14, 27), "DF0MU      JO62QM   238    ");
  });
  h.Key(AltFKey(6));
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 26), "   3    447   238      450"); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  const std::string lines = h.ContactLines();
  EXPECT_NE(lines.find("JN89 OK1KKW"), std::string::npos) << lines;
}

}  // namespace
}  // namespace kelvor::test
