/*
 * Holds the contests the export knows as one constant table, finds rows in it and works out
 * claimed scores from them. The lookups return pointers into a static vector that is not changed
 * after it is built, so a row can be kept for the life of the program. ClaimedScore filters
 * nothing: the caller must already have dropped contacts whose band or mode the contest leaves
 * out, or that fall outside its period.
 */
#include "tools/contest_rules.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "tools/sections.h"

namespace kelvor {

namespace {

// Points by band index: 50, 144, 222, 432, 902, 1296 MHz, 2.3 GHz and
// every band above it, the Other band last.
constexpr BandPoints kVhfJanuary{1, 1, 2, 2, 4, 4, 8, 8, 8, 8, 8, 8, 8};
constexpr BandPoints kVhfJuneSeptember = kDefaultPoints;  // the logging screen's points
// A 0 is more than a low score: ViewOf tests for it to set a contact aside as kBandNotScored.
constexpr BandPoints kUhfAugust{0, 0, 3, 3, 6, 6, 12, 12, 12, 12, 12, 12, 12};
constexpr BandPoints kCqVhf{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Minutes since 0000 UTC on Saturday: Hour(2, 4) is (48 + 4) * 60 = 3120, that is 0400 Monday.
constexpr int Hour(int day, int hour) { return (day * 24 + hour) * 60; }  // day 0: Saturday

const std::vector<ContestRules>& Contests() {
  using R = RoverScoring;
  // The CQ World-Wide VHF contest as its sponsor's rules of 2024 have it
  // (www.cqww-vhf.com/rules.htm, the latest that say its hours): one
  // weekend in July, 1800 UTC Saturday to 2100 UTC Sunday, every mode,
  // 50 and 144 MHz.
  static const std::vector<ContestRules> kContests = {
      {"ARRL-VHF-JAN", "ARRL-VHF-JAN", kVhfJanuary, R::kGridsOncePlusActivated, true, 1, {}, "",
       Hour(0, 19), Hour(2, 4)},
      {"ARRL-VHF-JUN", "ARRL-VHF-JUN", kVhfJuneSeptember, R::kGridsOncePlusActivated, true, 6, {},
       "", Hour(0, 18), Hour(2, 3)},
      {"ARRL-VHF-SEP", "ARRL-VHF-SEP", kVhfJuneSeptember, R::kGridsOncePlusActivated, true, 9, {},
       "", Hour(0, 18), Hour(2, 3)},
      {"ARRL-UHF-AUG", "ARRL-UHF-AUG", kUhfAugust, R::kGridsOncePlusActivated, true, 0, {}, "",
       Hour(0, 18), Hour(1, 18)},
      {"CQ-VHF", "CQ-VHF", kCqVhf, R::kAnewFromEachGrid, false, 0, {}, "", Hour(0, 18),
       Hour(1, 21)},
  };
  return kContests;
}

}  // namespace

const ContestRules* FindContest(const std::string& id) {
  for (const ContestRules& c : Contests())
    if (id == c.id) return &c;
  return nullptr;
}

// Rows with month 0 can be had by name only, so month 8 gives nullptr although ARRL-UHF-AUG is in
// the table.
const ContestRules* ContestOfMonth(int month) {
  for (const ContestRules& c : Contests())
    if (c.month != 0 && c.month == month) return &c;
  return nullptr;
}

std::string ContestChoices() {
  std::vector<std::string> ids;
  for (const ContestRules& c : Contests()) ids.push_back(c.id);
  return ChoiceList(ids);
}

bool CountsMode(const ContestRules& rules, const Mode& mode) {
  return rules.modes.empty() ||
         std::find(rules.modes.begin(), rules.modes.end(), mode.cabrillo) != rules.modes.end();
}

// Two 50 MHz contacts with one square, made from two station grids at 1 point each, score 2 * 1 =
// 2 for a fixed station, 2 * (1 + 2) = 6 under kGridsOncePlusActivated and 2 * 2 = 4 under
// kAnewFromEachGrid.
int64_t ClaimedScore(const ContestRules& rules, const std::vector<const ExportQso*>& lines,
                     bool rover) {
  int64_t points = 0;
  std::set<std::string> stationGrids;
  std::set<std::tuple<int, std::string>> squares;                     // band, square
  std::set<std::tuple<std::string, int, std::string>> squaresByGrid;  // station grid too
  for (const ExportQso* q : lines) {
    // The band is used as an index without a check; ToExportQso has refused contacts of unknown
    // band.
    points += rules.points[size_t(q->band)];
    stationGrids.insert(q->stationGrid);
    squares.emplace(q->band, q->grid);
    squaresByGrid.emplace(q->stationGrid, q->band, q->grid);
  }
  int64_t multipliers = int64_t(squares.size());
  if (rover && rules.rover == RoverScoring::kGridsOncePlusActivated)
    multipliers += int64_t(stationGrids.size());
  // Replaces the count instead of adding to it, since squaresByGrid already holds every square of
  // `squares`.
  if (rover && rules.rover == RoverScoring::kAnewFromEachGrid)
    multipliers = int64_t(squaresByGrid.size());
  return points * multipliers;
}

int64_t ClaimedScore(const ContestRules& rules, const std::vector<const ExportQso*>& lines) {
  std::set<std::string> stationGrids;
  for (const ExportQso* q : lines) stationGrids.insert(q->stationGrid);
  return ClaimedScore(rules, lines, stationGrids.size() > 1);
}

}  // namespace kelvor
