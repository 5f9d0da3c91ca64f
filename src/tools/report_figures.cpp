/*
 * Turns the log into the figures the page draws, in one pass over its contacts. Each contact goes
 * to the score counts, its hour and its mode first; the checks on its grids come after, so one
 * without a valid grid still counts there but adds no square and no distance. The pass relies on
 * the log's time order for the route and the hours.
 */
#include "tools/report_figures.h"

#include "base/geo/grid.h"
#include "contest/core/records.h"

namespace kelvor {

namespace {

// The fields the counting rule reads, as the log file holds them.
QsoRecord RecordOf(const ExportQso& q) {
  // Zeroed first, so the fields not copied here have a fixed value.
  QsoRecord r{};
  SetText(r.stationGrid, q.stationGrid);
  r.band = kBands[q.band].code;
  SetText(r.grid, q.grid);
  SetText(r.call, q.call);
  return r;
}

// Keys of the score map are looked up with exactly four characters: a shorter key is padded with
// spaces, a longer one cut.
std::string ScoreKey(const std::string& grid) {
  std::string key = grid;
  key.resize(4, ' ');
  return key;
}

// Compares with the last entry only, so contacts must come in time order; an hour returned to
// later would get a second entry. Day 2, 05 UTC is hour 53.
void CountHour(std::vector<HourCount>& hours, const ExportQso& q) {
  const int64_t hour = int64_t(q.day) * 24 + q.hour;
  if (hours.empty() || hours.back().hour != hour) {
    hours.push_back({});
    hours.back().hour = hour;
  }
  ++hours.back().bands[size_t(q.band)];
  ++hours.back().total;
}

}  // namespace

bool SquareOf(const std::string& grid, int& column, int& row) {
  if (!ValidGrid(grid)) return false;
  // JN79 gives column 9 * 10 + 7 = 97 and row 13 * 10 + 9 = 139. The check above must come first,
  // as it vouches for the four characters read here; on false, column and row are left as they
  // were.
  column = (grid[0] - 'A') * 10 + (grid[2] - '0');
  row = (grid[1] - 'A') * 10 + (grid[3] - '0');
  return true;
}

ReportFigures FigureReport(const ContestLog& log) {
  ReportFigures f;
  std::set<std::string> used;
  for (const ExportQso& q : log.qsos) {  // time order
    if (used.insert(q.stationGrid).second) f.stationGrids.push_back(q.stationGrid);
    if (f.route.empty() || f.route.back() != q.stationGrid) f.route.push_back(q.stationGrid);
    CountContact(f.counts, RecordOf(q));
    CountHour(f.hours, q);
    // The row is the pointer's distance from the table's start, so q.mode must point into kModes
    // itself, not to a copy of a mode.
    f.byMode[size_t(q.mode - kModes)][size_t(q.band)]++;
    if (!ValidGrid(q.grid)) continue;
    f.squares[size_t(q.band)].insert(q.grid);
    f.anyBand.insert(q.grid);
    if (!ValidGrid(q.stationGrid)) continue;
    LongestContact& longest = f.longest[size_t(q.band)];
    // Both ends' full locators, or both squares: never one of each.
    const bool full = !q.details.locator.empty() && !q.details.ownLocator.empty();
    const Course c = full ? GridCourse(q.details.ownLocator, q.details.locator)
                          : GridCourse(q.stationGrid, q.grid);
    // The first contact is taken even at 0 miles; after it only a longer one replaces it, so the
    // earliest of equals stays. The pointer is to the log's own contact, as q is a reference.
    if (!longest.qso || c.miles > longest.course.miles) longest = {&q, c};
  }
  for (size_t i = 1; i < f.hours.size(); ++i)
    if (f.hours[i].total > f.hours[f.best].total) f.best = i;
  return f;
}

BandCounters CountersOf(const ReportFigures& f, const std::string& key) {
  auto it = f.counts.scores.find(ScoreKey(key));
  return it == f.counts.scores.end() ? BandCounters{} : it->second;
}

}  // namespace kelvor
