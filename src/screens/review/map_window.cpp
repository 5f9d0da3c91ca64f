/*
 * Converts the map corner between its four-character text and four indices, and writes the map's
 * title. "FN31" becomes fields 5 and 13 with squares 3 and 1, and CornerText turns these back into
 * the same text.
 */
#include "screens/review/map_window.h"

#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
bool Field(char c, int count, int& index) {
  // Stored even when out of range, so a caller must drop the index on false.
  index = c - 'A';
  return index >= 0 && index < count;
}
bool Digit(char c, int& value) {
  value = c - '0';
  return value >= 0 && value <= 9;
}
}  // namespace

MapCorner ParseCorner(const std::string& corner, const std::string& stationGrid) {
  MapCorner m;
  if (corner.size() >= 4 && Field(corner[0], kLonFields, m.fieldLon) &&
      Field(corner[1], kLatFields, m.fieldLat) && Digit(corner[2], m.squareLon) &&
      Digit(corner[3], m.squareLat))
    return m;
  // A corner such as "FNX1" has already set some indices before it fails; start again from zeros.
  m = MapCorner{};
  if (stationGrid.size() >= 2 && Field(stationGrid[0], kLonFields, m.fieldLon) &&
      Field(stationGrid[1], kLatFields, m.fieldLat))
    return m;
  return MapCorner{};
}

std::string CornerText(const MapCorner& c) {
  return std::string{FieldLetter(c.fieldLon), FieldLetter(c.fieldLat), char('0' + c.squareLon),
                     char('0' + c.squareLat)};
}

void WriteMapTitle(Program& p, int bandIndex, const std::string& grid) {
  std::string shown = grid.substr(0, 4);
  shown.resize(4, ' ');
  WriteAt(p, 3, 44, "Grids worked for " + BandText(bandIndex) + " from " + shown);
}

}  // namespace kelvor
