#include "export/contest_rules.h"

#include <set>
#include <tuple>

#include "export/sections.h"

namespace kelvor {

namespace {

// Points by band index: 50, 144, 222, 432, 902, 1296 MHz, 2.3 GHz and
// every band above it, the Other band last.
constexpr std::array<int, 13> kVhfJanuary{1, 1, 2, 2, 4, 4, 8, 8, 8, 8, 8, 8, 8};
constexpr std::array<int, 13> kVhfJuneSeptember{1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4};
constexpr std::array<int, 13> kUhfAugust{0, 0, 3, 3, 6, 6, 12, 12, 12, 12, 12, 12, 12};
constexpr std::array<int, 13> kCqVhf{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

const std::vector<ContestRules>& Contests() {
  static const std::vector<ContestRules> kContests = {
      {"ARRL-VHF-JAN", kVhfJanuary, RoverScoring::kGridsOncePlusActivated, true, 1},
      {"ARRL-VHF-JUN", kVhfJuneSeptember, RoverScoring::kGridsOncePlusActivated, true, 6},
      {"ARRL-VHF-SEP", kVhfJuneSeptember, RoverScoring::kGridsOncePlusActivated, true, 9},
      {"ARRL-UHF-AUG", kUhfAugust, RoverScoring::kGridsOncePlusActivated, true, 0},
      {"CQ-VHF", kCqVhf, RoverScoring::kAnewFromEachGrid, false, 0},
  };
  return kContests;
}

}  // namespace

const ContestRules* FindContest(const std::string& id) {
  for (const ContestRules& c : Contests())
    if (id == c.id) return &c;
  return nullptr;
}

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

int64_t ClaimedScore(const ContestRules& rules, const std::vector<const ExportQso*>& lines) {
  int64_t points = 0;
  std::set<std::string> stationGrids;
  std::set<std::tuple<int, std::string>> squares;                     // band, square
  std::set<std::tuple<std::string, int, std::string>> squaresByGrid;  // station grid too
  for (const ExportQso* q : lines) {
    points += rules.points[size_t(q->band)];
    stationGrids.insert(q->stationGrid);
    squares.emplace(q->band, q->grid);
    squaresByGrid.emplace(q->stationGrid, q->band, q->grid);
  }
  const bool rover = stationGrids.size() > 1;
  int64_t multipliers = int64_t(squares.size());
  if (rover && rules.rover == RoverScoring::kGridsOncePlusActivated)
    multipliers += int64_t(stationGrids.size());
  if (rover && rules.rover == RoverScoring::kAnewFromEachGrid)
    multipliers = int64_t(squaresByGrid.size());
  return points * multipliers;
}

}  // namespace kelvor
