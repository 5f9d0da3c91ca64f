// The map window's corner and the letters of the Maidenhead fields, shared
// by the map panel and the map's own screen.
#pragma once
#include <string>

#include "contest/core/program.h"

namespace kelvor {

constexpr int kLonFields = 18;  // "A".."R"
constexpr int kLatFields = 19;  // "A".."S", as the grid fields accept

// The south-west square of the window.
struct MapCorner {
  int fieldLon = 0;
  int fieldLat = 0;
  int squareLon = 0;
  int squareLat = 0;
};

inline int Wrap(int value, int count) { return ((value % count) + count) % count; }
inline char FieldLetter(int index) { return char('A' + index); }

// mapCorner as indices; a corner that is not two field letters and two
// digits falls back to the station grid's field.
MapCorner ParseCorner(const std::string& corner, const std::string& stationGrid);
std::string CornerText(const MapCorner& corner);

// Row 3 from column 44: "Grids worked for " + band + " from " + grid.
void WriteMapTitle(Program& p, int bandIndex, const std::string& grid);

}  // namespace kelvor
