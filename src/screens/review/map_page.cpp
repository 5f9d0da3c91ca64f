// The worked-grid map panel: a 10 x 10 window of squares for one band,
// worked squares shaded, the others showing their digits.
#include <array>

#include "contest/core/wrappers.h"
#include "screens/review/grid_map.h"
#include "screens/review/map_window.h"
#include "screens/ui/colour.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
constexpr const char* kWorked = " \xb1\xb1";  // blank and two medium shades

// The 100 band masks of one field (a field without a record has none);
// false when the file would not say, with the status kept in failure.
bool ReadField(Program& p, const std::string& grid, int fieldLon, int fieldLat,
               std::array<uint16_t, 100>& masks, int16_t& failure) {
  masks.fill(0);
  std::string keyBuffer = grid.substr(0, 4);
  keyBuffer.resize(4, ' ');
  keyBuffer += FieldLetter(fieldLon);
  keyBuffer += FieldLetter(fieldLat);
  const int16_t status = p.files.gridFile.Get(p, op::kGetEqual, keyBuffer, 0);
  if (status == status::kKeyNotFound) return true;
  if (status != status::kOk) {
    if (failure == status::kOk) failure = status;
    return false;
  }
  for (int i = 0; i < 100; ++i) masks[i] = uint16_t(p.files.gridFile.Record().bandMasks[i]);
  return true;
}
}  // namespace

namespace {
int16_t DrawPage(Program& p, const std::string& grid, int fieldLon, int fieldLat, int squareLon,
                 int squareLat, int bandIndex);

// The panel's own map: the map band, from the map corner.
int16_t DrawPanel(Program& p) {
  UseColour(p, Colour::kLabel);
  std::string station = StationGrid(p);
  int band = BandIndex(p.map.mapBand);
  if (band < 0) band = 0;
  WriteMapTitle(p, band, station);
  MapCorner corner = ParseCorner(p.map.mapCorner, station);
  int16_t failure = DrawPage(p, station, corner.fieldLon, corner.fieldLat, corner.squareLon,
                             corner.squareLat, band);
  p.map.mapPanelShown = true;
  p.map.mapPage.reset();
  return failure;
}
}  // namespace

void ShowMapPanel(Program& p) {
  if (int16_t failure = DrawPanel(p); failure != status::kOk) ReportStorageFailure(p, failure);
}

void RefreshMapPanel(Program& p) {
  if (!p.map.mapPanelShown) return;
  // The map screen's page moved or turned by the operator stays as it is.
  if (const auto& m = p.map.mapPage)
    DrawPage(p, m->grid, m->fieldLon, m->fieldLat, m->squareLon, m->squareLat, m->band);
  else
    DrawPanel(p);
}

void DrawMapPage(Program& p, const std::string& grid, int fieldLon, int fieldLat, int squareLon,
                 int squareLat, int bandIndex) {
  int16_t failure = DrawPage(p, grid, fieldLon, fieldLat, squareLon, squareLat, bandIndex);
  p.map.mapPanelShown = true;
  p.map.mapPage = MapState::MapPage{grid, fieldLon, fieldLat, squareLon, squareLat, bandIndex};
  if (failure != status::kOk) ReportStorageFailure(p, failure);
}

namespace {
int16_t DrawPage(Program& p, const std::string& grid, int fieldLon, int fieldLat, int squareLon,
                 int squareLat, int bandIndex) {
  std::string from = grid.empty() ? StationGrid(p) : grid;
  fieldLon = Wrap(fieldLon, kLonFields);
  fieldLat = Wrap(fieldLat, kLatFields);
  squareLon = Wrap(squareLon, 10);
  squareLat = Wrap(squareLat, 10);
  uint16_t mask = bandIndex >= 0 && bandIndex < kBandCount ? uint16_t(1u << bandIndex) : 0;

  // [north][east]: the corner's field and those east, north and north-east.
  std::array<std::array<std::array<uint16_t, 100>, 2>, 2> masks{};
  std::array<std::array<bool, 2>, 2> known{{{true, true}, {true, true}}};
  int eastLon = Wrap(fieldLon + 1, kLonFields);
  int northLat = Wrap(fieldLat + 1, kLatFields);
  int16_t failure = status::kOk;
  known[0][0] = ReadField(p, from, fieldLon, fieldLat, masks[0][0], failure);
  if (squareLon != 0) known[0][1] = ReadField(p, from, eastLon, fieldLat, masks[0][1], failure);
  if (squareLat != 0) known[1][0] = ReadField(p, from, fieldLon, northLat, masks[1][0], failure);
  if (squareLon != 0 && squareLat != 0)
    known[1][1] = ReadField(p, from, eastLon, northLat, masks[1][1], failure);

  for (int r = 0; r < 10; ++r) {
    int north = squareLat + r >= 10 ? 1 : 0;
    int latDigit = (squareLat + r) % 10;
    std::string line(1, FieldLetter(north ? northLat : fieldLat));
    for (int c = 0; c < 10; ++c) {
      int east = squareLon + c >= 10 ? 1 : 0;
      int lonDigit = (squareLon + c) % 10;
      if (!known[north][east]) {
        line += "   ";  // neither worked nor open: the field could not be read
      } else if (masks[north][east][10 * lonDigit + latDigit] & mask) {
        line += kWorked;
      } else {
        line += ' ';
        line += char('0' + lonDigit);
        line += char('0' + latDigit);
      }
    }
    WriteAt(p, 15 - r, 46, line);
  }

  std::string axis = " ";
  for (int c = 0; c < 10; ++c) {
    axis += ' ';
    axis += FieldLetter(squareLon + c >= 10 ? eastLon : fieldLon);
    axis += ' ';
  }
  WriteAt(p, 5, 46, axis);
  return failure;
}
}  // namespace

}  // namespace kelvor
