// The maps of the report page: Maidenhead fields and squares of the area
// worked, worked squares filled, the station grids marked and a rover's
// route drawn from grid to grid in the order it drove.
#pragma once
#include <set>
#include <string>

#include "tools/report_figures.h"

namespace kelvor {

// The squares every map of a log shows: the worked squares and station
// grids with one square round them, across 180 degrees where that way is
// narrower. Columns count from `west` eastwards (modulo 180).
struct MapArea {
  int west = 0, columns = 0;
  int south = 0, rows = 0;
};
// Nothing to show (no valid grid at all): columns 0.
MapArea AreaOf(const ReportFigures& f);

struct MapStyle {
  std::string id;      // the svg element's id
  std::string fill;    // of a worked square
  double maxWidth = 0; // pixels
  double maxCell = 0;  // pixels, the widest a square is drawn
  // The longest contact's locator (contests scored by distance), marked
  // with its title ("ODX OK1KKW JN79ES 122 km"); empty for none.
  std::string odxLocator, odxTitle;
};

// The svg element of one map. The squares' frame is the element of class
// "squares", whose data-south-west, data-columns and data-rows say which
// squares it holds.
std::string MapSvg(const MapArea& area, const std::set<std::string>& worked,
                   const ReportFigures& f, const MapStyle& style);

}  // namespace kelvor
