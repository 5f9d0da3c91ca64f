// The worked-grid map: the panel drawn from the worked-grid file, and the
// map screen's moves, band changes, field entry and other station grids.
#include "screens/review/grid_map.h"

#include <gtest/gtest.h>

#include "review/review_fixture.h"

namespace kelvor::test {
namespace {

const std::string kShade = " \xb1\xb1";

class MapPanel : public ReviewTest {
 protected:
  std::string Title() const { return h.Text(3, 44, 35); }
  std::string Axis() const { return h.Text(5, 46, 31); }
  std::string MapRow(int row) const { return h.Text(row, 46, 31); }
};

TEST_F(MapPanel, StartShowsTheStationGridsField) {
  ShowMapPanel(*p);
  EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM05");
  EXPECT_EQ(Axis(), "  F  F  F  F  F  F  F  F  F  F ");
  EXPECT_EQ(MapRow(15), "M 00 10 20 30 40 50 60 70 80 90");
  EXPECT_EQ(MapRow(10), "M 05 15 25 35 45 55 65 75 85 95");
  EXPECT_EQ(MapRow(6), "M 09 19 29 39 49 59 69 79 89 99");
  EXPECT_EQ(h.Attr(15, 46), kLabel);
  EXPECT_EQ(h.Text(4, 42, 38), std::string(38, ' '));
}

TEST_F(MapPanel, WindowAcrossFourFieldsShadesWorkedSquaresOfItsBand) {
  Worked("FM05", "FN", {{35, 1}, {55, 2}, {99, 1}});
  Worked("FM05", "GN", {{5, 1 | 2}});
  Worked("FM05", "FO", {{30, 1}});
  Worked("FM05", "GO", {{24, 4096}});
  Worked("FM06", "FN", {{45, 1}});  // another station grid's square
  p->map.mapCorner = "FN35";
  ShowMapPanel(*p);
  EXPECT_EQ(Axis(), "  F  F  F  F  F  F  F  G  G  G ");
  EXPECT_EQ(MapRow(15), "N" + kShade + " 45 55 65 75 85 95" + kShade + " 15 25");
  EXPECT_EQ(MapRow(11), "N 39 49 59 69 79 89" + kShade + " 09 19 29");
  EXPECT_EQ(MapRow(10), "O" + kShade + " 40 50 60 70 80 90 00 10 20");
  EXPECT_EQ(MapRow(6), "O 34 44 54 64 74 84 94 04 14 24");

  // Band B (mask 2): FN55 and GN05 shaded, FN35 shows its digits.
  p->map.mapBand = 'B';
  ShowMapPanel(*p);
  EXPECT_EQ(Title(), "Grids worked for  144 mhz from FM05");
  EXPECT_EQ(MapRow(15), "N 35 45" + kShade + " 65 75 85 95" + kShade + " 15 25");

  // Band L (mask 4096) in the north-east field.
  p->map.mapBand = 'L';
  ShowMapPanel(*p);
  EXPECT_EQ(Title(), "Grids worked for    Other from FM05");
  EXPECT_EQ(MapRow(6), "O 34 44 54 64 74 84 94 04 14" + kShade);
}

TEST_F(MapPanel, FieldsWrapAroundTheGlobe) {
  // East of R is A; north of S is A (19 latitude fields).
  DrawMapPage(*p, "", 17, 18, 5, 5, 0);
  EXPECT_EQ(Axis(), "  R  R  R  R  R  A  A  A  A  A ");
  EXPECT_EQ(MapRow(15), "S 55 65 75 85 95 05 15 25 35 45");
  EXPECT_EQ(MapRow(10), "A 50 60 70 80 90 00 10 20 30 40");
}

TEST_F(MapPanel, UnreadableFileIsToldAndNoSquareShownAsOpen) {
  Worked("FM05", "FM", {{0, 1}});
  LoseFile(p->files.gridFile);
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 20), "03) Channel not open"); });
  h.Enter();
  Run([](Program& q) { ShowMapPanel(q); });
  EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM05");
  EXPECT_EQ(MapRow(15), "M" + std::string(30, ' '));
  EXPECT_EQ(h.Text(24, 1, 8), "1Help   ");  // the key bar is back
}

class GridMapScreen : public MapPanel {
 protected:
  void SetUp() override {
    MapPanel::SetUp();
    ShowMapPanel(*p);
  }
  void RunMap() {
    Run([](Program& q) { GridMap(q); });
  }
};

TEST_F(GridMapScreen, MovesWrapAndEnterKeepsTheCorner) {
  struct Case {
    const char* corner;
    uint8_t key;
    const char* kept;
  } cases[] = {
      {"RA90", scan::Right, "AA00"}, {"FA00", scan::Down, "FS09"}, {"AA00", scan::Left, "RA90"},
      {"AS09", scan::Up, "AA00"},    {"FM09", scan::Up, "FN00"},   {"FM35", scan::Right, "FM45"},
      {"FM35", scan::Left, "FM25"},  {"FM00", scan::Down, "FL09"},
  };
  for (const Case& c : cases) {
    p->map.mapCorner = c.corner;
    Ext(c.key);
    h.Enter();
    RunMap();
    EXPECT_EQ(p->map.mapCorner, c.kept) << c.corner;
  }
  // The panel shows the window kept: FL09 has L in its first row, M above.
  EXPECT_EQ(MapRow(15), "L 09 19 29 39 49 59 69 79 89 99");
  EXPECT_EQ(MapRow(14), "M 00 10 20 30 40 50 60 70 80 90");
  EXPECT_EQ(h.Beeps(), 0);
}

TEST_F(GridMapScreen, MovingDrawsAtOnceAndEscDropsTheMoves) {
  const std::string before = Panel();
  h.Then([&] {
    EXPECT_EQ(h.Text(17, 46, 25), "Move map with arrow keys.");
    EXPECT_EQ(h.Text(24, 1, 32), "1Help   2Enter  3Grid   4Toggle ");
  });
  Ext(scan::Right);
  h.Then([&] { EXPECT_EQ(MapRow(15), "M 10 20 30 40 50 60 70 80 90 00"); });
  Ext(scan::PgDn);
  h.Then([&] { EXPECT_EQ(Title(), "Grids worked for  144 mhz from FM05"); });
  h.Esc();
  RunMap();
  EXPECT_EQ(p->map.mapCorner, "FM00");
  EXPECT_EQ(p->map.mapBand, 'A');
  EXPECT_EQ(Panel(), before);
  EXPECT_EQ(h.Text(24, 1, 16), "1Help   2Edit   ");
}

TEST_F(GridMapScreen, BandsWrapWithPageKeys) {
  p->map.mapBand = 'L';
  Ext(scan::PgDn);
  h.Then([&] { EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM05"); });
  h.Enter();
  RunMap();
  EXPECT_EQ(p->map.mapBand, 'A');

  Ext(scan::PgUp);
  h.Then([&] { EXPECT_EQ(Title(), "Grids worked for    Other from FM05"); });
  Ext(scan::PgUp);
  h.Enter();
  RunMap();
  EXPECT_EQ(p->map.mapBand, 'K');
  EXPECT_EQ(Title(), "Grids worked for   48 ghz from FM05");
}

TEST_F(GridMapScreen, ToggleShowsThePreviousStationGrid) {
  Worked("FM04", "FM", {{12, 1}});
  // No second grid known yet: F4 does nothing at all.
  const std::string before = Panel();
  h.Key(FKey(4));
  h.Then([&] { EXPECT_EQ(Panel().substr(0, 38 * 13), before.substr(0, 38 * 13)); });
  h.Esc();
  RunMap();
  EXPECT_EQ(h.Beeps(), 0);

  p->map.mapOtherGrid = "FM04";  // after a rover change from FM04
  h.Key(FKey(4));
  h.Then([&] {
    EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM04");
    EXPECT_EQ(MapRow(13), "M 02" + kShade + " 22 32 42 52 62 72 82 92");
  });
  h.Key(FKey(4));
  h.Then([&] {
    EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM05");
    EXPECT_EQ(MapRow(13), "M 02 12 22 32 42 52 62 72 82 92");
  });
  h.Key(FKey(4));
  h.Esc();
  RunMap();
  // Left while FM04 was shown: the panel is the station's, F4 offers FM04.
  EXPECT_EQ(p->map.mapOtherGrid, "FM04");
  EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM05");
  EXPECT_EQ(MapRow(13), "M 02 12 22 32 42 52 62 72 82 92");
}

TEST_F(GridMapScreen, OtherGridMustBeValidAndWorkedFrom) {
  Worked("FM04", "FM", {{12, 1}});
  h.Key(FKey(3));
  h.Then([&] { EXPECT_EQ(h.Text(17, 46, 6), "Grid: "); });
  h.Type("FN20\r");  // valid, but nothing was worked from it
  h.Type("FT05\r");  // not a grid
  h.Type("FM04\r");
  h.Then([&] {
    EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM04");
    EXPECT_EQ(MapRow(13), "M 02" + kShade + " 22 32 42 52 62 72 82 92");
    EXPECT_EQ(h.Text(17, 46, 30), std::string(30, ' '));
  });
  // F3 again offers the grid shown; Esc leaves the screen as it was.
  h.Key(FKey(3));
  h.Then([&] { EXPECT_EQ(h.Text(17, 52, 4), "FM04"); });
  h.Esc();
  h.Then([&] { EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM04"); });
  Ext(scan::Up);  // the squares drawn belong to the grid in the title
  h.Then([&] { EXPECT_EQ(MapRow(14), "M 02" + kShade + " 22 32 42 52 62 72 82 92"); });
  h.Enter();
  RunMap();
  EXPECT_EQ(h.Beeps(), 2);
  EXPECT_EQ(p->map.mapOtherGrid, "FM04");
  EXPECT_EQ(p->map.mapCorner, "FM01");
  EXPECT_EQ(Title(), "Grids worked for   50 mhz from FM05");
}

TEST_F(GridMapScreen, FieldAndBandEntryIsKeptAtOnce) {
  p->map.mapCorner = "FM35";
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Text(17, 46, 20), "Grid: FM  Band:     ");
    EXPECT_EQ(h.Text(24, 1, 16), "1Help   2       ");
  });
  h.Type("FT\r");  // no latitude field T
  h.Type("GN\r");
  h.Then([&] { EXPECT_EQ(h.Text(17, 52, 2), "GN"); });
  Ext(scan::Up);  // back to the field
  h.Type("FN\r");
  h.Key(FKey(5));  // no function here
  h.Type("b\r");
  h.Then([&] {
    EXPECT_EQ(Title(), "Grids worked for  144 mhz from FM05");
    EXPECT_EQ(MapRow(15), "N 00 10 20 30 40 50 60 70 80 90");
    EXPECT_EQ(h.Text(17, 46, 25), "Move map with arrow keys.");
  });
  h.Esc();
  RunMap();
  EXPECT_EQ(p->map.mapCorner, "FN00");
  EXPECT_EQ(p->map.mapBand, 'B');
  EXPECT_EQ(h.Beeps(), 2);

  // The same field keeps the corner; Esc in the field changes nothing.
  p->map.mapCorner = "FN35";
  h.Key(FKey(2));
  h.Type("FN\r");
  h.Type("C\r");
  h.Key(FKey(2));
  h.Esc();
  h.Esc();
  RunMap();
  EXPECT_EQ(p->map.mapCorner, "FN35");
  EXPECT_EQ(p->map.mapBand, 'C');
}

TEST_F(GridMapScreen, OtherKeysBeep) {
  h.Key(FKey(5));
  h.Key(AltFKey(1));
  h.Type("x");  // ignored by the key reader: no beep
  h.Esc();
  RunMap();
  EXPECT_EQ(h.Beeps(), 2);
}

}  // namespace
}  // namespace kelvor::test
