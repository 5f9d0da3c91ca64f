#include "contest/core/call_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "contest/core/logged_calls.h"

namespace kelvor {
namespace {

std::vector<std::string> Calls(const CallIndex& index, const std::vector<uint32_t>& ids) {
  std::vector<std::string> out;
  for (uint32_t id : ids) out.emplace_back(index.Call(id));
  return out;
}

// What the index must answer: every call holding the piece, in order.
std::vector<std::string> ByReading(std::vector<std::string> calls, const std::string& piece,
                                   size_t limit) {
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (out.size() < limit && c.find(piece) != std::string::npos) out.push_back(c);
  return out;
}

std::vector<std::string> RandomCalls(size_t n, unsigned seed) {
  // Few prefixes and short suffixes, so that pieces repeat across calls
  // and inside one call ("WW1WW").
  std::mt19937 rng(seed);
  const char* const prefixes[] = {"W", "K", "N", "VE", "WW", "KA", "G", "DL"};
  const std::string letters = "ABWKZ";
  std::vector<std::string> calls;
  for (size_t i = 0; i < n; ++i) {
    std::string c = prefixes[rng() % 8];
    c += char('0' + rng() % 3);
    for (size_t k = 0, len = 1 + rng() % 3; k < len; ++k) c += letters[rng() % letters.size()];
    if (rng() % 10 == 0) c += "/R";
    calls.push_back(c);
  }
  return calls;
}

TEST(CallIndex, FindsWhatReadingEveryCallFinds) {
  const std::vector<std::string> calls = RandomCalls(3000, 7);
  std::vector<std::string_view> views(calls.begin(), calls.end());
  const CallIndex index(views);
  // Pieces of every length the index treats apart: one character (read
  // whole), two and three (one list, no second look), longer (the
  // shortest list, then a look), pieces no call holds, a slash, and a
  // character that is no call character.
  const std::vector<std::string> pieces = {"W",  "1",    "W1",   "1A",    "/R",  "AB",
                                           "W1A", "BZ/", "1AB",  "W1AB",  "WW1W", "A/R",
                                           "KA2ZZZ", "ZZZZ", "Q",  "QX",   "W@",  "W1 A",
                                           "VE0AAA/R", "W0ABZ/R"};
  for (const std::string& piece : pieces) {
    for (size_t limit : {size_t(3), size_t(12), size_t(100000)}) {
      std::vector<uint32_t> ids;
      index.Containing(piece, limit, ids);
      EXPECT_EQ(Calls(index, ids), ByReading(calls, piece, limit))
          << "piece " << piece << " limit " << limit;
    }
  }
}

TEST(CallIndex, KeepsEachCallOnceAtItsFirstPlace) {
  const std::vector<std::string_view> calls = {"W1AW", "K1ABC", "W1AW", "AA1A", "K1ABC"};
  std::vector<uint32_t> firstAt;
  const CallIndex index(calls, &firstAt);
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(index.Call(0), "AA1A");
  EXPECT_EQ(index.Call(1), "K1ABC");
  EXPECT_EQ(index.Call(2), "W1AW");
  EXPECT_EQ(firstAt, (std::vector<uint32_t>{3, 1, 0}));
  EXPECT_EQ(index.Find("K1ABC"), std::optional<uint32_t>(1));
  EXPECT_EQ(index.Find("K1AB"), std::nullopt);  // a call's beginning is no call
  EXPECT_EQ(index.Find("K1ABCD"), std::nullopt);
  EXPECT_EQ(index.Find(""), std::nullopt);
}

TEST(CallIndex, NoCallsNothingFound) {
  std::vector<uint32_t> ids;
  CallIndex().Containing("W1A", 12, ids);
  CallIndex(std::vector<std::string_view>{}).Containing("W1", 12, ids);
  EXPECT_TRUE(ids.empty());
  LoggedCalls before;  // before the start has filled it
  std::vector<std::string> found;
  before.Add("W1AW");
  before.Containing("1A", 12, found);
  EXPECT_EQ(found, std::vector<std::string>{"W1AW"});
}

TEST(CallIndex, ShorterCallsSortBeforeTheLongerOnesTheyBegin) {
  const std::vector<std::string_view> calls = {"W1AWX", "W1AW/R", "W1AW"};
  const CallIndex index(calls);
  std::vector<uint32_t> ids;
  index.Containing("1AW", 10, ids);
  EXPECT_EQ(Calls(index, ids), (std::vector<std::string>{"W1AW", "W1AW/R", "W1AWX"}));
}

TEST(LoggedCalls, TheStartAndTheContactsSinceInOneOrder) {
  LoggedCalls logged;
  const std::vector<std::string_view> atStart = {"W1AW", "K1ABC", "W1ABC"};
  logged.Start(atStart);
  logged.Add("K1AB");
  logged.Add("W1AW");  // already there from the start
  logged.Add("W1AA");
  logged.Add("W1AA");
  std::vector<std::string> found;
  logged.Containing("1A", 10, found);
  EXPECT_EQ(found, (std::vector<std::string>{"K1AB", "K1ABC", "W1AA", "W1ABC", "W1AW"}));
  found.clear();
  logged.Containing("1A", 3, found);
  EXPECT_EQ(found, (std::vector<std::string>{"K1AB", "K1ABC", "W1AA"}));
  found.clear();
  logged.Containing("W1AW/", 3, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace kelvor
