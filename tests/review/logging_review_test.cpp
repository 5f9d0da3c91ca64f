// The review panels as an operator meets them: contacts typed on the
// logging screen, then the score table, the map, the browser and the
// lookups opened with their keys.
#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "review/review_fixture.h"

namespace kelvor::test {
namespace {

// Rover change of station grid (the state stays NC).
void Rove(Harness& h, const std::string& grid) {
  h.Key(AltFKey(2));
  h.Type(grid + "\r");
  h.Type("NC\r");
}

TEST(ReviewOnTheLoggingScreen, ScoreTableCountsContactsPerBandAndInTotal) {
  LogHarness h;
  h.Setup();
  const char* grids[] = {"FN31", "FN32", "FN33"};
  for (int i = 0; i < 10; ++i)
    TypeContact(h, 'A', 0, std::string("K1A") + char('A' + i), grids[i % 3]);
  for (int i = 0; i < 5; ++i)
    TypeContact(h, 'D', 0, std::string("K1D") + char('A' + i), grids[i % 2]);
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), "  10    10     3       30");
    EXPECT_EQ(h.Text(7, 14, 25), "   5    10     2       20");
    EXPECT_EQ(h.Text(17, 14, 25), "  15    20     5      100");
    EXPECT_EQ(h.Text(5, 14, 25), "   0     0     0        0");
  });
  h.Key(AltFKey(6));
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 2, 11), "(ALL) Band ");
    EXPECT_EQ(h.Text(17, 14, 25), "  15    20     5      100");
  });
  h.Key(AltFKey(6));
  h.Then([&] { EXPECT_EQ(h.Text(3, 2, 11), "      Band "); });
  // A rover's new station grid starts at zero; the ALL view keeps the sums.
  Rove(h, "FM06");
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), "   0     0     0        0");
    EXPECT_EQ(h.Text(17, 14, 25), "   0     0     0        0");
    EXPECT_EQ(h.Text(3, 44, 35), "Grids worked for   50 mhz from FM06");
  });
  TypeContact(h, 'A', 0, "K1AA", "FN31");  // counts again from the new grid
  h.Key(AltFKey(6));
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), "  11    11     4       44");
    EXPECT_EQ(h.Text(17, 14, 25), "  16    21     6      126");
  });
  h.Key(AltFKey(6));
  h.Then([&] { EXPECT_EQ(h.Text(17, 14, 25), "   1     1     1        1"); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(ReviewOnTheLoggingScreen, MapShadesNewSquaresAndF3KeepsTheWindow) {
  LogHarness h;
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 44, 35), "Grids worked for   50 mhz from FM05");
    EXPECT_EQ(h.Text(10, 46, 31), "M 05 15 25 35 45 55 65 75 85 95");
  });
  TypeContact(h, 'A', 0, "K4AA", "FM15");
  TypeContact(h, 'B', 0, "K4BB", "FM25");
  h.Then([&] { EXPECT_EQ(h.Text(10, 46, 31), "M 05 \xb1\xb1 25 35 45 55 65 75 85 95"); });
  // F3: one square east, the next band, kept with Enter.
  h.Key(FKey(3));
  h.Key(Key::Ext(scan::Right));
  h.Key(Key::Ext(scan::PgDn));
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 44, 35), "Grids worked for  144 mhz from FM05");
    EXPECT_EQ(h.Text(10, 46, 31), "M 15 \xb1\xb1 35 45 55 65 75 85 95 05");
    EXPECT_EQ(h.Text(24, 1, 16), "1Help   2Edit   ");
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(ReviewOnTheLoggingScreen, BrowserAndLookupsLeaveTheEntryAsItWas) {
  LogHarness h;
  h.Setup();
  TypeContact(h, 'A', 0, "W1AW", "FN31");
  TypeContact(h, 'B', 0, "W1AW", "FN31");
  TypeContact(h, '9', 0, "K2XX", "FN20");
  const std::string map = "M 00 10 20 30 40 50 60 70 80 90";
  // A half-typed call: F2 browses, F6 looks up what was typed.
  h.Type("C\r\rW1A");
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 43, 36), "9 SSB NC FN20 K2XX       120191 1405");
    EXPECT_EQ(h.Text(5, 43, 36), "A SSB NC FN31 W1AW       120191 1405");
    EXPECT_EQ(h.Text(7, 43, 17), "<END OF LOG FILE>");
  });
  h.Esc();
  h.Then([&] {
    EXPECT_EQ(h.Text(15, 46, 31), map);
    EXPECT_EQ(h.Text(20, 8, 10), "W1A_______");  // the call field again, as far as typed
    EXPECT_EQ(GetText(h.program->form.entry.call), std::string(10, ' '));  // nothing stored
  });
  h.Type("W");  // goes on with the call
  h.Key(FKey(6));
  h.Then([&] { EXPECT_EQ(h.Text(3, 55, 10), "W1AW______"); });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 43, 35), "W1AW       A    FN31 12/01/91 14:05");
    EXPECT_EQ(h.Text(5, 43, 35), "W1AW       B    FN31 12/01/91 14:05");
    EXPECT_EQ(h.Text(6, 43, 14), "<END OF QSO's>");
  });
  h.Esc();
  h.Then([&] {
    EXPECT_EQ(h.Text(15, 46, 31), map);
    EXPECT_EQ(h.Text(20, 8, 10), "W1AW______");
  });
  h.Enter();  // the call is accepted: the grid comes from the earlier contact
  h.Then([&] { EXPECT_EQ(h.Text(21, 8, 4), "FN31"); });
  h.Enter();
  h.Enter();  // logged on band C
  h.Then([&] { EXPECT_EQ(h.Text(6, 14, 25), "   1     2     1        2"); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")).substr(3 * 48),
            "FM05 NC C 4 FN31 W1AW       12/01/91 14:05 ADD\r\n");
}

TEST(ReviewOnTheLoggingScreen, RoverListsWhatIsLeftToRepeat) {
  LogHarness h;
  h.Setup();
  TypeContact(h, 'A', 0, "W1AW", "FN31");
  TypeContact(h, 'B', 0, "W1AW", "FN31");
  TypeContact(h, 'B', 0, "K2XX", "FN20");
  Rove(h, "FM06");
  TypeContact(h, 'B', 0, "W1AW", "FN31");  // repeated from the new grid
  h.Key(FKey(7));
  h.Then([&] { EXPECT_EQ(h.Text(3, 55, 4), "FM05"); });  // the previous station grid
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 43, 35), "K2XX       B    FN20 12/01/91 14:05");
    EXPECT_EQ(h.Text(5, 43, 35), "W1AW       A    FN31 12/01/91 14:05");
    EXPECT_EQ(h.Text(6, 43, 13), "<END OF FM05>");
  });
  h.Esc();
  h.Then([&] { EXPECT_EQ(h.Text(3, 44, 35), "Grids worked for   50 mhz from FM06"); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

}  // namespace
}  // namespace kelvor::test
