// The score table's figures: per band and TOTAL lines from the score file,
// the all-grids view, and numbers too wide for their fields.
#include <gtest/gtest.h>

#include "review/review_fixture.h"
#include "screens/review/main_screen.h"
#include "screens/ui/key_bar.h"

namespace kelvor::test {
namespace {

TEST(ScoreLine, FieldsAndOverflow) {
  struct Case {
    int64_t qsos, points, grids, score;
    const char* line;
  } cases[] = {
      {0, 0, 0, 0, "   0     0     0        0"},
      {10, 10, 3, 30, "  10    10     3       30"},
      {1234, 2468, 100, 246800, "1234  2468   100  246,800"},
      {999, 999, 1001, 999999, " 999   999  1001  999,999"},
      // Wider than the field: in full after "%", the rest moves right.
      {1000, 1000, 1000, 1000000, "1000  1000  1000 %1,000,000"},
      {30000, 120000, 3, 360000, "%30000 %120000     3  360,000"},
      // Beyond 16 and 32 bits: the largest counters the file can hold.
      {32767, 131068, 32767, int64_t(131068) * 32767, "%32767 %131068  %32767 %4,294,705,156"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScoreLine(c.qsos, c.points, c.grids, c.score), c.line) << c.line;
}

class ScoreTable : public ReviewTest {
 protected:
  std::string Line(int row) const { return h.Text(row, 14, 27); }
  static std::string Zero() { return "   0     0     0        0  "; }
};

TEST_F(ScoreTable, TotalScoreIsTotalPointsTimesTotalGrids) {
  // 10 QSOs in 3 grids on A, 5 QSOs in 2 grids on D (2 points each).
  Score("FM05", {{0, {10, 3}}, {3, {5, 2}}});
  ShowScoreTable(*p);
  EXPECT_EQ(Line(4), "  10    10     3       30  ");
  EXPECT_EQ(Line(7), "   5    10     2       20  ");
  EXPECT_EQ(Line(17), "  15    20     5      100  ");
  for (int row : {5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}) EXPECT_EQ(Line(row), Zero()) << row;
  // The labels stay, the figures are values.
  EXPECT_EQ(h.Text(3, 1, 41), "\xba      Band   QSO  Pnts Grids    Score  \xba");
  EXPECT_EQ(h.Text(4, 2, 10), "A   50 mhz");
  EXPECT_EQ(h.Attr(4, 17), kValue);
  EXPECT_EQ(h.Text(4, 41, 1), "\xba");
  EXPECT_EQ(p->screen.colour.current, 2);
}

TEST_F(ScoreTable, MissingRecordShowsZerosAndAllViewShowsTheSums) {
  // A rover moved on to FM06: nothing logged from there yet.
  Score("FM05", {{1, {4, 2}}});
  Score("0000", {{1, {4, 2}}});
  Station("FM06");
  ShowScoreTable(*p);
  for (int row = 4; row <= 17; ++row) EXPECT_EQ(Line(row), Zero()) << row;
  EXPECT_EQ(h.Text(3, 2, 11), "      Band ");

  p->switches.scoreAllView = true;
  ShowScoreTable(*p);
  EXPECT_EQ(h.Text(3, 2, 11), "(ALL) Band ");
  EXPECT_EQ(Line(5), "   4     4     2        8  ");
  EXPECT_EQ(Line(17), "   4     4     2        8  ");

  p->switches.scoreAllView = false;
  ShowScoreTable(*p);
  EXPECT_EQ(h.Text(3, 2, 11), "      Band ");
  EXPECT_EQ(h.Attr(3, 2), kLabel);
  EXPECT_EQ(Line(5), Zero());
}

TEST_F(ScoreTable, MillionAndLargeCountsWithoutWrapping) {
  Score("FM05", {{0, {1000, 1000}}});
  // Band F: 4 points a QSO, 9000 QSOs give 36000 points (above 32,767).
  Score("0000", {{0, {999, 1001}}, {6, {9000, 5}}, {12, {8200, 4}}});
  ShowScoreTable(*p);
  EXPECT_EQ(Line(4), "1000  1000  1000 %1,000,000");
  EXPECT_EQ(Line(17), "1000  1000  1000 %1,000,000");

  p->switches.scoreAllView = true;
  ShowScoreTable(*p);
  EXPECT_EQ(Line(4), " 999   999  1001  999,999  ");
  EXPECT_EQ(Line(10), "9000 36000     5  180,000  ");
  EXPECT_EQ(Line(16), "8200 32800     4  131,200  ");
  // 18199 QSOs, 69799 points, 1010 grids.
  EXPECT_EQ(h.Text(17, 14, 30), "%18199 69799  1010 %70,496,990");
}

TEST_F(ScoreTable, NarrowerFiguresLeaveNoDigitsOfWiderOnes) {
  Score("FM05", {{0, {5, 2}}});
  Score("0000", {{0, {1000, 1000}}});
  p->switches.scoreAllView = true;
  ShowScoreTable(*p);
  ASSERT_EQ(Line(17), "1000  1000  1000 %1,000,000");
  p->switches.scoreAllView = false;
  ShowScoreTable(*p);
  EXPECT_EQ(Line(17), "   5     5     2       10  ");
}

TEST_F(ScoreTable, UnreadableFileKeepsTheFiguresAndSaysWhy) {
  Score("FM05", {{0, {10, 3}}});
  ShowScoreTable(*p);
  ASSERT_EQ(Line(17), "  10    10     3       30  ");
  const std::string before = h.Snapshot();
  LoseFile(p->files.scoreFile);
  p->switches.scoreAllView = true;
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 20), "03) Channel not open");
    EXPECT_EQ(Line(17), "  10    10     3       30  ");
    EXPECT_EQ(h.Text(3, 2, 5), "     ");  // the heading still matches the figures
  });
  h.Enter();
  Run([](Program& q) { ShowScoreTable(q); });
  EXPECT_EQ(h.Beeps(), 1);
  EXPECT_EQ(h.Snapshot(), before);  // key bar back, nothing else changed
  EXPECT_EQ(p->screen.colour.current, 2);
}

}  // namespace
}  // namespace kelvor::test
