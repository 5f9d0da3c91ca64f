#include "screens/morse/key_messages.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

const std::string k38a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789AB";
const std::string k38b = "BCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABC";
const std::string k38c = "CDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD";

TEST(KeyMessages, PlaceholdersAreReplacedAtTheirFirstOccurrenceOnly) {
  const std::array<std::string, 4> v = {"W4ABC     ", "FM05", "K1XYZ     ", "FN3 "};
  struct Case {
    const char* message;
    const char* sent;
  } cases[] = {
      {"TEST :1 :1", "TEST W4ABC :1"},
      {":3 DE :1 :2", "K1XYZ DE W4ABC FM05"},
      {":4:4:3", "FN3:4K1XYZ"},
      {"NO MARKS: 5", "NO MARKS: 5"},
      {":", ":"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPlaceholders(c.message, v), c.sent) << c.message;
}

TEST(KeyMessages, StoringJoinsLinesWithABlankUnlessALineIsFull) {
  std::string slot = ComposeSlot("CQ", k38a, k38b, k38c);
  ASSERT_EQ(slot.size(), 120u);
  EXPECT_EQ(slot.substr(0, 6), "CQ    ");
  EXPECT_EQ(slot.substr(6), k38a + k38b + k38c) << "three full lines are 114 characters";

  EXPECT_EQ(ComposeSlot("RUN1", "CQ CQ  ", "DE :1", ""),
            "RUN1  CQ CQ DE :1 " + std::string(120 - 18, ' '));
  // A full line ending in a blank still keeps its last word apart.
  std::string blankEnded = k38a.substr(0, 37) + " ";
  EXPECT_EQ(ComposeSlot("X", blankEnded, "NEXT", "").substr(6, 43), k38a.substr(0, 37) + " NEXT ");
  EXPECT_EQ(ComposeSlot("TOOLONGDESC", "", "", "").substr(0, 8), "TOOLON  ");
}

TEST(KeyMessages, LoadingSplitsAtBlanksFromColumn20On) {
  std::string l1, l2, l3;
  SplitMessage(k38a + k38b + k38c, l1, l2, l3);
  EXPECT_EQ(l1, k38a);
  EXPECT_EQ(l2, k38b);
  EXPECT_EQ(l3, k38c);

  // Blank at position 30: the line breaks there and the blank is dropped.
  const std::string w1 = "CQ CONTEST CQ CONTEST CQ TEST";  // 29 characters
  const std::string w2 = "LONGWORDXX DE W4ABC";    // no blank up to position 40
  SplitMessage(w1 + " " + w2, l1, l2, l3);
  EXPECT_EQ(l1, w1);
  EXPECT_EQ(l2, w2);
  EXPECT_EQ(l3, "");

  // Last blank before position 20: cut at 38 instead.
  const std::string early = "CQ " + std::string(50, 'X');
  SplitMessage(early, l1, l2, l3);
  EXPECT_EQ(l1, early.substr(0, 38));
  EXPECT_EQ(l2, early.substr(38));

  SplitMessage("SHORT   ", l1, l2, l3);
  EXPECT_EQ(l1, "SHORT");
  EXPECT_EQ(l2, "");
}

TEST(KeyMessages, LoadingNeverLeavesALineLongerThanTheField) {
  // Early breaks on the first two lines would leave 40+ characters for the
  // last: the text is then cut every 38 characters.
  const std::string text = std::string(19, 'A') + " " + std::string(19, 'B') + " " +
                           std::string(74, 'C');
  ASSERT_EQ(text.size(), 114u);
  std::string l1, l2, l3;
  SplitMessage(text, l1, l2, l3);
  EXPECT_LE(l3.size(), 38u);
  EXPECT_EQ(l1 + l2 + l3, text);
}

TEST(KeyMessages, WrapMovesTheLastWordWhenItStartsAtColumn20OrLater) {
  struct Case {
    std::string line, next;
    bool wraps;
    std::string lineAfter, nextAfter;
  } cases[] = {
      {"CQ CQ CQ CONTEST DE W4ABC W4ABC W4ABCD", "", true, "CQ CQ CQ CONTEST DE W4ABC W4ABC",
       "W4ABCD"},
      {"CQ CQ CQ CONTEST DE W4ABC W4ABC W4ABC ", "", false, "", ""},  // ends in a blank
      {"CQ CQ CQ CONTEST D " + std::string(19, 'X'), "", false, "", ""},  // blank at 19
      {"CQ CQ CQ CONTEST DE " + std::string(18, 'X'), "", true, "CQ CQ CQ CONTEST DE",
       std::string(18, 'X')},  // blank at 20
      {"CQ CQ CQ CONTEST DE W4ABC W4ABC W4ABCD", "FULL", false, "", ""},
      {std::string(38, 'X'), "", false, "", ""},
  };
  for (Case c : cases) {
    std::string before = c.line, nextBefore = c.next;
    ASSERT_EQ(c.line.size(), 38u) << c.line;
    EXPECT_EQ(WrapLine(c.line, c.next), c.wraps) << before;
    if (c.wraps) {
      EXPECT_EQ(c.line, c.lineAfter);
      EXPECT_EQ(c.next, c.nextAfter);
    } else {
      EXPECT_EQ(c.line, before);
      EXPECT_EQ(c.next, nextBefore);
    }
  }
}

}  // namespace
}  // namespace kelvor
