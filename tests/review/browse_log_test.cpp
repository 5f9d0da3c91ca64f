// The log browser: pages of the station grid's contacts in key-0 order with
// one line of overlap, the highlight, the end marker and the beeps.
#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "review/review_fixture.h"
#include "screens/review/grid_map.h"
#include "screens/review/log_review.h"

namespace kelvor::test {
namespace {

class Browser : public ReviewTest {
 protected:
  // n contacts from FM05, W1A00.. in key order, and one from each of the
  // station grids sorting directly before and after.
  void LogContacts(int n) {
    Log(Qso("FM04", 'B', "FN31", "W1A99", kDay));
    for (int i = 0; i < n; ++i) Log(Qso("FM05", 'B', "FN31", Numbered("W1A", i), kDay));
    Log(Qso("FM06", 'B', "FN31", "W1A00", kDay));
  }
  std::string Shown() const { return ListShown(h, 60, 2, "<END OF LOG FILE>"); }
  int Highlighted() const {
    int found = -1;
    for (int line = 0; line < 12; ++line)
      if (h.Attr(4 + line, 43) == kHighlight) found = found < 0 ? line : 99;
    return found;
  }
  void RunBrowser() {
    Run([](Program& q) { BrowseLog(q); });
  }
};

struct Move {
  uint8_t key;
  int times;
  std::string shown;  // the page after the key(s)
  int highlight;
};

struct Scenario {
  int contacts;
  std::string first;
  std::vector<Move> moves;
  int beeps;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.contacts << " contacts"; }

class BrowserPaging : public Browser, public ::testing::WithParamInterface<Scenario> {};

TEST_P(BrowserPaging, PagesOverlapByOneAndEndWithTheMarker) {
  const Scenario& s = GetParam();
  LogContacts(s.contacts);
  h.Then([&] {
    EXPECT_EQ(Shown(), s.first);
    EXPECT_EQ(Highlighted(), 0);
  });
  for (const Move& m : s.moves) {
    for (int i = 0; i < m.times; ++i) Ext(m.key);
    h.Then([&] {
      EXPECT_EQ(Shown(), m.shown) << "after key " << int(m.key);
      EXPECT_EQ(Highlighted(), m.highlight) << "after key " << int(m.key);
    });
  }
  h.Esc();
  RunBrowser();
  EXPECT_EQ(h.Beeps(), s.beeps);
}

INSTANTIATE_TEST_SUITE_P(Contacts, BrowserPaging,
                         ::testing::Values(Scenario{1,
                                                    "00 END",
                                                    {{scan::Up, 1, "00 END", 0},
                                                     {scan::Down, 1, "00 END", 0},
                                                     {scan::PgUp, 1, "00 END", 0},
                                                     {scan::PgDn, 1, "00 END", 0}},
                                                    4},
                                           Scenario{12,
                                                    Range(0, 11),
                                                    {{scan::Down, 11, Range(0, 11), 11},
                                                     {scan::Down, 1, "11 END", 0},
                                                     {scan::Down, 1, "11 END", 0},  // beep
                                                     {scan::Up, 1, Range(0, 11), 11},
                                                     {scan::PgUp, 1, Range(0, 11), 0},
                                                     {scan::PgUp, 1, Range(0, 11), 0},  // beep
                                                     {scan::PgDn, 1, "11 END", 0},
                                                     {scan::PgDn, 1, "11 END", 0},  // beep
                                                     {scan::PgUp, 1, Range(0, 11), 11}},
                                                    3},
                                           Scenario{23,
                                                    Range(0, 11),
                                                    {{scan::PgDn, 1, Range(11, 22), 0},
                                                     {scan::PgDn, 1, "22 END", 0},
                                                     {scan::Up, 1, Range(11, 22), 11},
                                                     {scan::PgUp, 1, Range(0, 11), 11},
                                                     {scan::Up, 1, Range(0, 11), 10}},
                                                    0},
                                           Scenario{
                                               30,
                                               Range(0, 11),
                                               {{scan::PgDn, 1, Range(11, 22), 0},
                                                {scan::PgDn, 1, Range(22, 29) + " END", 0},
                                                {scan::PgDn, 1, Range(22, 29) + " END", 7},
                                                {scan::PgDn, 1, Range(22, 29) + " END", 7},  // beep
                                                {scan::Down, 1, Range(22, 29) + " END", 7},  // beep
                                                {scan::PgUp, 1, Range(11, 22), 11},
                                                {scan::PgUp, 1, Range(0, 11), 11},
                                                {scan::PgUp, 1, Range(0, 11), 0},
                                                {scan::PgUp, 1, Range(0, 11), 0},  // beep
                                                {scan::Up, 1, Range(0, 11), 0}},   // beep
                                               4}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::to_string(info.param.contacts) + "_contacts";
                         });

TEST_F(Browser, LinesInKeyOrderWithBand9First) {
  QsoRecord a = Qso("FM05", 'A', "FN31", "K1AB", kDay, 905);
  a.mode = 4;
  QsoRecord nine = Qso("FM05", '9', "EM95", "W4XY", kDay + 31, 2359);
  nine.mode = 1;
  Log(a);
  Log(nine);
  Log(Qso("FM06", '9', "EM95", "W4XY"));
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 42, 38), " Band  ST Grid Call       Date   Time ");
    EXPECT_EQ(h.Text(4, 43, 37), "9 AM  NC EM95 W4XY       010192 2359 ");
    EXPECT_EQ(h.Text(5, 43, 37), "A SSB NC FN31 K1AB       120191 0905 ");
    EXPECT_EQ(h.Text(6, 43, 37), "<END OF LOG FILE>" + std::string(20, ' '));
    EXPECT_EQ(h.Attr(4, 43), kHighlight);
    EXPECT_EQ(h.Attr(5, 43), kValue);
    EXPECT_EQ(h.Attr(3, 43), kLabel);
    // Help, Edit, Del and Detail work here, and the bar says so.
    EXPECT_EQ(h.Row(24).substr(0, 32), "1Help   2Edit   3Del    4Detail ");
  });
  Ext(scan::Down);
  h.Then([&] {
    EXPECT_EQ(h.Attr(4, 43), kValue);
    EXPECT_EQ(h.Attr(5, 43), kHighlight);
  });
  h.Key(FKey(5));
  h.Key(AltFKey(2));
  h.Esc();
  RunBrowser();
  EXPECT_EQ(h.Beeps(), 2);
}

TEST_F(Browser, EscGivesTheMapBack) {
  LogContacts(5);
  ShowMapPanel(*p);
  const std::string map = Panel();
  const std::string bar = h.Row(24);
  h.Then([&] { EXPECT_NE(Panel(), map); });
  h.Esc();
  RunBrowser();
  EXPECT_EQ(Panel(), map);
  EXPECT_EQ(h.Row(24), bar);
}

TEST_F(Browser, NothingFromThisStationGridOnlyBeeps) {
  Log(Qso("FM04", 'B', "FN31", "W1A99"));
  Log(Qso("FM06", 'A', "FN31", "W1A00"));
  const std::string before = h.Snapshot();
  RunBrowser();
  EXPECT_EQ(h.Beeps(), 1);
  EXPECT_EQ(h.Snapshot(), before);
}

TEST_F(Browser, LogShrunkByAnotherWorkstationShowsTheFirstPageOnTheSameContact) {
  LogContacts(30);
  for (int i = 0; i < 12; ++i) Log(Qso("FM04", 'B', "FN31", Numbered("W1A", i), kDay));
  Ext(scan::PgDn);
  h.Then([&] {
    ASSERT_EQ(Shown(), Range(11, 22));
    OtherStation other(h.dir.path());
    PositionInfo pos;
    ASSERT_EQ(other.Open(pos, "TEST.DT2"), 0);
    for (int i = 0; i <= 5; ++i) {
      QsoRecord q = Qso("FM05", 'B', "FN31", Numbered("W1A", i), kDay);
      ASSERT_EQ(other.Call(op::kGetEqual, pos, q, Key0(q)), 0);
      ASSERT_EQ(other.Call(op::kDelete, pos, q, ""), 0);
    }
  });
  // Fewer contacts before this page than paging counted: the first page,
  // never the other station grid's contact that now sorts before it, with
  // the highlight still on W1A11.
  Ext(scan::PgUp);
  h.Then([&] {
    EXPECT_EQ(Shown(), Range(6, 17));
    EXPECT_EQ(Highlighted(), 5);
  });
  Ext(scan::PgUp);  // the first page: to its first line
  h.Then([&] { EXPECT_EQ(Highlighted(), 0); });
  Ext(scan::PgUp);  // nothing before it
  h.Esc();
  RunBrowser();
  EXPECT_EQ(h.Beeps(), 1);
}

TEST_F(Browser, FailedReadKeepsThePageAndSaysWhy) {
  LogContacts(30);
  h.Then([&] { LoseFile(p->files.logFile); });
  Ext(scan::PgDn);
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 20), "03) Channel not open");
    EXPECT_EQ(Shown(), Range(0, 11));
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(Shown(), Range(0, 11));
    EXPECT_EQ(h.Row(24).substr(0, 16), "1Help   2Edit   ");
  });
  h.Esc();
  RunBrowser();
}

}  // namespace
}  // namespace kelvor::test
