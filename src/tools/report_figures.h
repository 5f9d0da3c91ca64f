// What the report page shows, worked out from the contest's log alone:
// the counts by the counting rule, the squares worked, the contacts of
// each hour and the longest path on each band.
#pragma once
#include <array>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/geo/course.h"
#include "contest/core/derived_counts.h"
#include "contest/core/modes.h"
#include "tools/contest_log.h"

namespace kelvor {

// A Maidenhead square as a column (0..179, eastwards from 180 W) and a
// row (0..189, northwards from 90 S); false for a text that is no grid.
bool SquareOf(const std::string& grid, int& column, int& row);

struct HourCount {
  int64_t hour = 0;  // day number x 24 + UTC hour
  std::array<int, kBandCount> bands{};
  int total = 0;
};

struct LongestContact {
  const ExportQso* qso = nullptr;  // in the log figured; none on the band
  Course course;
};

struct ReportFigures {
  // The station grids in the order they were first used, and the grid of
  // each stretch of the contest in time order (a rover's route; a grid
  // used again appears again).
  std::vector<std::string> stationGrids;
  std::vector<std::string> route;
  // By score key: every station grid and the ALL key.
  DerivedCounts counts;
  // Squares worked on each band and on any, from any station grid.
  std::array<std::set<std::string>, kBandCount> squares;
  std::set<std::string> anyBand;
  // The hours that have contacts, in time order; best is the busiest
  // (the first of equals).
  std::vector<HourCount> hours;
  size_t best = 0;
  std::array<LongestContact, kBandCount> longest;
  // Contacts per band of each row of the mode table, in table order.
  std::array<std::array<int, kBandCount>, std::size(kModes)> byMode{};
};

// The figures point into log, which must outlive them.
ReportFigures FigureReport(const ContestLog& log);

// The score counters of a station grid or the ALL key; zeros when no
// contact was counted there.
BandCounters CountersOf(const ReportFigures& f, const std::string& key);

}  // namespace kelvor
