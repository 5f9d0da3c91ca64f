// Reading the lists of known stations: --call-history (the call-history
// format VHF operators share: an optional "!!Order!!" line naming the
// columns, "#" comments, fields separated by commas or semicolons, each
// line by its own) and --scp (a check-partial list, one call a line). A
// list is read whole before the terminal is taken; a line that cannot be
// read is skipped, counted and, among the first few, named.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screens/stations/known_stations.h"

namespace kelvor {

struct StationListFiles {
  std::string callHistory;   // empty: not given
  std::string checkPartial;  // empty: not given
  bool Any() const { return !callHistory.empty() || !checkPartial.empty(); }
};

// The largest list read: a million stations load in well under a second
// (bench/known_stations_bench.cpp); a list much larger would hold up the
// start-up, and is refused with its size.
constexpr size_t kMaxListBytes = size_t(96) << 20;
constexpr size_t kMaxListLines = 1'200'000;

// Reads the lists given. Null, with one line naming the option, the file
// and why, when a list cannot be read, is too big, or names no call column.
std::shared_ptr<const KnownStations> ReadStationLists(const StationListFiles& files,
                                                      std::string& error);

// What reading one list came to: the lines taken as stations, the lines
// skipped as malformed, and the numbers (from 1) of the first of those.
struct ListCount {
  static constexpr size_t kNamedLines = 3;
  size_t stations = 0, skipped = 0;
  std::vector<size_t> firstSkipped;  // at most kNamedLines
};

// The two formats from text. False (with why) when the history's order
// line names no call column.
bool ReadCallHistory(std::string_view text, KnownStationsBuilder& into, ListCount& count,
                     std::string& error);
void ReadCheckPartial(std::string_view text, KnownStationsBuilder& into, ListCount& count);

}  // namespace kelvor
