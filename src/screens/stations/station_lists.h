// Reading the lists of known stations: --call-history (the call-history
// format VHF operators share: an optional "!!Order!!" line naming the
// columns, comma or semicolon separated, "#" comments) and --scp (a
// check-partial list, one call a line). A list is read whole before the
// terminal is taken; a line that cannot be read is skipped and counted.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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

// The two formats from text; the number of lines skipped comes back in
// `skipped`. False (with why) when the history's order line names no call
// column.
bool ReadCallHistory(std::string_view text, KnownStationsBuilder& into, size_t& skipped,
                     std::string& error);
void ReadCheckPartial(std::string_view text, KnownStationsBuilder& into, size_t& skipped);

}  // namespace kelvor
