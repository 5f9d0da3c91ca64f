// Screens that follow the other workstations of a contest on the server:
// their contacts reach the score table, its ALL view and the map panel
// while the operator types, and nothing else on the screen moves.
#include <gtest/gtest.h>
#include <poll.h>

#include "app/logging_script.h"
#include "app/workstation.h"
#include "base/storage/contest_server.h"
#include "contest/logbook/logbook.h"

namespace kelvor::test {
namespace {

// Rows 18 to 25 (entry form, work area, key bar, prompts) and the cursor.
std::string BelowThePanels(Harness& h) {
  std::string s = h.Snapshot().substr(size_t(17 * 80 * 2));
  const CursorState& c = h.program->screen.cells.cursor;
  return s + "@" + std::to_string(c.row) + "," + std::to_string(c.col) + (c.visible ? "+" : "-");
}

// The map panel's square FM18 on band A: worked shows shading.
std::string Square(Harness& h, int lonDigit, int latDigit) {
  return h.Text(15 - latDigit, 47 + 3 * lonDigit, 3);
}
std::string SquareFm18(Harness& h) { return Square(h, 1, 8); }

TEST(LiveUpdates, AnotherStationsContactReachesTableAndMapWithoutTouchingTheEntry) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  h.Type("A\r\r");  // band A, mode SSB
  h.Type("W1");     // half a call typed
  std::string before;
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_EQ(SquareFm18(h), " 18");
    before = BelowThePanels(h);
    ASSERT_EQ(other.Log('A', "K1ABC", "FM18"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(SquareFm18(h), " \xb1\xb1");
    EXPECT_EQ(BelowThePanels(h), before);
  });
  // The call goes on from where it was, and logs as usual.
  h.Type("AW\r");
  h.Type("FM19\r");
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("2", "2", "2", "4"));
    EXPECT_EQ(h.Text(20, 8, 4), "    ");
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(),
            "FM05 NC A 4 FM18 K1ABC      11/29/91 14:05 ADD\r\n"
            "FM05 NC A 4 FM19 W1AW       12/01/91 14:05 ADD\r\n");
}

// The map screen (F3) moved one square east: another station's new square
// shows on the page as it is, without a key.
TEST(LiveUpdates, TheMapScreensMovedPageShowsAnotherStationsSquare) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  h.Key(FKey(3));
  h.Key(Key::Ext(scan::Right));
  h.Then([&] {
    EXPECT_EQ(Square(h, 0, 8), " 18");  // FM18, one column to the left now
    ASSERT_EQ(other.Log('A', "K1ABC", "FM18"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] { EXPECT_EQ(Square(h, 0, 8), " \xb1\xb1"); });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(LiveUpdates, TheAllViewCountsEveryStationGridAndABorrowedPanelIsLeftAlone) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation rover(h.storeUri, "EM95"), home(h.storeUri, "FM05");
  h.Setup();
  h.Key(AltFKey(6));  // the ALL view
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 2, 5), "(ALL)");
    ASSERT_EQ(rover.Log('B', "K1ABC", "FN31"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1")); });
  h.Key(AltFKey(6));  // this station grid's own view: the rover's contact is not in it
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 2, 5), "     ");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("0", "0", "0", "0"));
  });
  h.Then([&] {
    ASSERT_EQ(home.Log('A', "N1XX", "FM17"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] { EXPECT_EQ(Square(h, 1, 7), " \xb1\xb1"); });
  // The log browser has the panel: news redraws the table only.
  h.Key(FKey(2));
  std::string panel;
  h.Then([&] {
    panel = h.Snapshot().substr(2 * 80 * 2, 13 * 80 * 2);
    ASSERT_EQ(home.Log('A', "W1AW", "FM18"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("2", "2", "2", "4"));
    std::string now = h.Snapshot().substr(2 * 80 * 2, 13 * 80 * 2);
    for (int row = 0; row < 13; ++row)  // columns 42..80 of rows 3..15
      EXPECT_EQ(now.substr(size_t(row * 160 + 82), 78), panel.substr(size_t(row * 160 + 82), 78))
          << "row " << row + 3;
  });
  h.Esc();  // the browser gives the panel back to the map, with the square
  h.Then([&] { EXPECT_EQ(SquareFm18(h), " \xb1\xb1"); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(LiveUpdates, AnotherStationsCorrectionAndDeletionReachTheTableAndTheMap) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  h.Then([&] {
    ASSERT_EQ(other.Log('A', "K1ABC", "FM18"), EntryOutcome::kLogged);
    ASSERT_EQ(other.Log('A', "W1AW", "FM17"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("2", "2", "2", "4"));
    EXPECT_EQ(SquareFm18(h), " \xb1\xb1");
    // K1ABC was in FM17 as well: FM18 is no longer worked.
    const QsoRecord was = MakeQso("FM05", 'A', "FM18", "K1ABC", 33570, 1405, 4, "NC");
    QsoRecord now = was;
    SetText(now.grid, "FM17");
    ASSERT_EQ(CorrectContact(other.program().logbook, was, now).outcome, LogOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("2", "2", "1", "2"));
    EXPECT_EQ(SquareFm18(h), " 18");
    EXPECT_EQ(Square(h, 1, 7), " \xb1\xb1");
    ASSERT_EQ(DeleteContact(other.program().logbook,
                            MakeQso("FM05", 'A', "FM17", "W1AW", 33570, 1405, 4, "NC"))
                  .outcome,
              LogOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] { EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("1", "1", "1", "1")); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(),
            "FM05 NC A 4 FM18 K1ABC      11/29/91 14:05 ADD\r\n"
            "FM05 NC A 4 FM17 W1AW       11/29/91 14:05 ADD\r\n"
            "FM05 NC A 4 FM18 K1ABC      11/29/91 14:05 DEL\r\n"
            "FM05 NC A 4 FM17 K1ABC      11/29/91 14:05 ADD\r\n"
            "FM05 NC A 4 FM17 W1AW       11/29/91 14:05 DEL\r\n");
}

}  // namespace
}  // namespace kelvor::test
