#include "app/dx_station.h"

#include <cstring>

#include "base/geo/course.h"
#include "contest/core/bands.h"
#include "contest/core/calendar.h"
#include "contest/core/derived_counts.h"
#include "contest/core/wrappers.h"
#include "screens/stations/known_stations.h"

namespace kelvor {

namespace {

// Key 1 begins with the station grid, the call and the band.
constexpr size_t kStationCallAndBand =
    sizeof QsoRecord::stationGrid + sizeof QsoRecord::call + sizeof QsoRecord::band;

bool Failed(int16_t status) {
  return status != status::kOk && status != status::kEndOfFile && status != status::kKeyNotFound;
}

}  // namespace

DxStation CheckDxStation(Program& p, const std::string& call, const std::string& grid,
                         char band) {
  DxStation d;
  QsoRecord q{};
  std::memcpy(q.stationGrid, p.config.stationGrid, sizeof q.stationGrid);
  SetText(q.call, call);
  SetText(q.grid, grid.substr(0, 4));
  q.band = band;
  if (p.options.knownStations)
    if (auto id = p.options.knownStations->Find(call))
      d.knownGrid = std::string(p.options.knownStations->GridOf(*id));
  if (BandIndex(band) < 0) return d;

  std::string key = LogKey1(q);
  key.replace(kStationCallAndBand, key.size() - kStationCallAndBand,
              key.size() - kStationCallAndBand, ' ');
  const int16_t first = p.files.logFile.Get(p, op::kGetGreaterOrEqual, key, logkey::kCall);
  const QsoRecord& found = p.files.logFile.Record();
  if (Failed(first)) d.unread = true;
  if (first == status::kOk && std::memcmp(found.stationGrid, q.stationGrid, 4) == 0 &&
      std::memcmp(found.call, q.call, sizeof q.call) == 0 && found.band == band) {
    d.duplicate = true;
    d.worked = found;
  }

  const int square = SquareNumber(q);
  if (square < 0) return d;
  std::string gridKey = WorkedGridKey(q);
  const int16_t masks = p.files.gridFile.Get(p, op::kGetEqual, gridKey, 0);
  if (Failed(masks)) d.unread = true;
  const int16_t mask = masks == status::kOk ? p.files.gridFile.Record().bandMasks[square] : 0;
  d.newSquare = !Failed(masks) && !(mask & (1 << BandIndex(band)));
  return d;
}

std::string DxStationLine(Program& p, const std::string& call, const std::string& grid,
                          char band) {
  const DxStation d = CheckDxStation(p, call, grid, band);
  std::string line = call + (grid.empty() ? "" : " " + grid);
  if (BandIndex(band) < 0) line += ": no band of the contest";
  else if (d.unread) line += ": log not read";
  else if (d.duplicate)
    line += ": duplicate, worked " + FormatDateTime(d.worked.date, "/", datetime::kDay) + " " +
            FormatDateTime(d.worked.time, ":", datetime::kHhmm);
  else if (grid.empty()) line += ": needed";
  else line += d.newSquare ? ": needed, new grid" : ": needed";
  const std::string target = grid.empty() ? d.knownGrid : grid;
  if (!target.empty()) line += "  " + CourseLine(GridCourse(GetText(p.config.stationGrid), target));
  if (!d.knownGrid.empty()) line += "  history " + d.knownGrid;
  return line;
}

}  // namespace kelvor
