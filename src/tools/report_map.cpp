/*
 * Works out which squares the maps must show and draws one map of them as SVG. AreaOf finds the
 * smallest frame round the worked and station squares once per log; MapSvg then turns that frame
 * into a Geometry, through which squares, axes, station marks and the ODX mark get their pixels.
 * Columns wrap round at 180 degrees, rows do not wrap at the poles. Parts are added from back to
 * front, since later SVG elements cover earlier ones.
 */
#include "tools/report_map.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tools/report_svg.h"

namespace kelvor {

namespace {

constexpr int kSquareColumns = 180, kSquareRows = 190;  // squares of the 18 x 19 fields

// Room for the field letters above and the letters and digits left.
constexpr double kLeft = 28, kTop = 16, kBottom = 14, kRight = 6;

std::string SquareName(int column, int row) {
  std::string s(4, ' ');
  s[0] = char('A' + column / 10);
  s[1] = char('A' + row / 10);
  s[2] = char('0' + column % 10);
  s[3] = char('0' + row % 10);
  return s;
}

// Converts squares to pixels for one map. It holds the area by reference, so the MapArea must
// outlive it. X takes an offset from the west edge, as Offset returns it, while Y takes the row
// itself.
struct Geometry {
  const MapArea& area;
  double cellW, cellH;
  // Offset of a column from the west edge, 0..columns-1, or -1 outside.
  int Offset(int column) const {
    // The remainder of a negative number is negative in C++, hence the second turn: with west 178,
    // column 2 gives -176, then 4, the fifth column of the map.
    const int d = ((column - area.west) % kSquareColumns + kSquareColumns) % kSquareColumns;
    return d < area.columns ? d : -1;
  }
  double X(int offset) const { return kLeft + offset * cellW; }
  // North is up but y grows downwards, so the northernmost row, south + rows - 1, gets kTop; the
  // result is the upper edge of the row.
  double Y(int row) const { return kTop + (area.south + area.rows - 1 - row) * cellH; }
  double Width() const { return area.columns * cellW; }
  double Height() const { return area.rows * cellH; }
};

std::string Rect(double x, double y, double w, double h, const std::string& rest) {
  return "<rect x=\"" + Coord(x) + "\" y=\"" + Coord(y) + "\" width=\"" + Coord(w) +
         "\" height=\"" + Coord(h) + "\" " + rest + "/>";
}

// Field letters above the columns and left of the rows, square digits
// where a square has room for them, and the lines between.
std::string Axes(const Geometry& g) {
  const MapArea& a = g.area;
  std::string out;
  std::string thin, thick;
  // One line more than there are columns: the last pass draws the right border and breaks off
  // before any lettering.
  for (int i = 0; i <= a.columns; ++i) {
    const int column = (a.west + i) % kSquareColumns;
    const bool fieldEdge = column % 10 == 0 || i == 0 || i == a.columns;
    (fieldEdge ? thick : thin) += "M" + Coord(g.X(i)) + " " + Coord(kTop) + "v" + Coord(g.Height());
    if (i == a.columns) break;
    if (column % 10 == 0 || i == 0) {  // a field begins: its letter over its visible part
      // With the west edge at column 97 only 97, 98 and 99 of the field J are in view, so span is
      // 3 and the letter stands over their middle.
      int span = 1;
      while (i + span < a.columns && (a.west + i + span) % kSquareColumns % 10 != 0) ++span;
      out += SvgText(g.X(i) + span * g.cellW / 2, kTop - 4, "middle", "field",
                     std::string(1, char('A' + column / 10)));
    }
    if (g.cellW >= 12)
      out += SvgText(g.X(i) + g.cellW / 2, kTop + g.Height() + 11, "middle", "digit",
                     std::string(1, char('0' + column % 10)));
  }
  for (int j = 0; j <= a.rows; ++j) {
    const int row = a.south + j;  // the line under row
    const double y = g.Y(row) + g.cellH;
    const bool fieldEdge = row % 10 == 0 || j == 0 || j == a.rows;
    (fieldEdge ? thick : thin) += "M" + Coord(kLeft) + " " + Coord(y) + "h" + Coord(g.Width());
    if (j == a.rows) break;
    if (row % 10 == 0 || j == 0) {
      int span = 1;
      while (j + span < a.rows && (row + span) % 10 != 0) ++span;
      // row + span - 1 is the northernmost visible row of the field, whose upper edge is where the
      // span begins in pixels; the 4 lowers the text's baseline to look centred.
      out += SvgText(8, g.Y(row + span - 1) + span * g.cellH / 2 + 4, "middle", "field",
                     std::string(1, char('A' + row / 10)));
    }
    if (g.cellH >= 11)
      out += SvgText(kLeft - 3, g.Y(row) + g.cellH / 2 + 3.5, "end", "digit",
                     std::string(1, char('0' + row % 10)));
  }
  // Thick lines come after the thin ones so that field borders are not overdrawn, and the
  // lettering comes last.
  return "<path class=\"squareline\" d=\"" + thin + "\"/><path class=\"fieldline\" d=\"" + thick +
         "\"/>" + out;
}

// Rings on the station grids, the route between them, and each grid's
// place in the route.
std::string Stations(const Geometry& g, const ReportFigures& f) {
  struct Point {
    double x, y;
  };
  // The route keeps a point for each stay, while order and where are keyed by grid: a grid used
  // again gets one ring and a list of places. The route AB12, CD34, AB12 labels the first grid "1,
  // 3".
  std::vector<Point> route;
  std::map<std::string, std::string> order;  // grid -> "1, 4"
  std::map<std::string, Point> where;
  for (size_t i = 0; i < f.route.size(); ++i) {
    int column = 0, row = 0;
    // SquareOf must run first, as it fills in the column that Offset tests. A skipped grid still
    // uses up its number, since the places count along f.route.
    if (!SquareOf(f.route[i], column, row) || g.Offset(column) < 0) continue;
    const Point p{g.X(g.Offset(column)) + g.cellW / 2, g.Y(row) + g.cellH / 2};
    route.push_back(p);
    std::string& o = order[f.route[i]];
    o += (o.empty() ? "" : ", ") + std::to_string(i + 1);
    where[f.route[i]] = p;
  }
  std::string out;
  if (route.size() > 1) {
    std::string points;
    for (const Point& p : route) points += (points.empty() ? "" : " ") + Coord(p.x) + "," + Coord(p.y);
    // The same line twice: the wider white casing beneath keeps the dashed route readable over
    // filled squares.
    out += "<polyline class=\"route-casing\" points=\"" + points + "\"/>";
    out += "<polyline class=\"route\" points=\"" + points + "\"/>";
  }
  // In proportion to the smaller side so that a ring stays inside its square, but never under 3
  // pixels, where it could not be seen.
  const double r = std::max(3.0, 0.34 * std::min(g.cellW, g.cellH));
  const bool rover = f.route.size() > 1;
  for (const auto& [grid, p] : where) {
    const std::string c = "cx=\"" + Coord(p.x) + "\" cy=\"" + Coord(p.y) + "\" r=\"" + Coord(r) + "\"";
    out += "<circle class=\"station-casing\" " + c + "/><circle class=\"station\" " + c + "><title>" +
           Escaped("station grid " + grid) + "</title></circle>";
    if (rover) out += SvgText(p.x + r + 2, p.y - r, "start", "stop", order[grid]);
  }
  return out;
}

}  // namespace

MapArea AreaOf(const ReportFigures& f) {
  std::set<int> columns;
  // Start values beyond either end, so the first valid grid sets both south and north.
  int south = kSquareRows, north = -1;
  auto take = [&](const std::string& grid) {
    int column = 0, row = 0;
    if (!SquareOf(grid, column, row)) return;
    columns.insert(column);
    south = std::min(south, row);
    north = std::max(north, row);
  };
  for (const std::string& s : f.anyBand) take(s);
  for (const std::string& s : f.stationGrids) take(s);
  MapArea a;
  if (columns.empty()) return a;
  // The widest run of columns with nothing in it is left out; the map
  // begins east of it.
  std::vector<int> c(columns.begin(), columns.end());
  // Begins with the gap that runs from the last column across 180 degrees to the first. For
  // columns 2 and 178 that is 3 wide, and the 175 between them beats it, so the map starts at 178
  // and crosses the line. One column alone leaves a gap of 179.
  int gap = c.front() + kSquareColumns - c.back() - 1, west = c.front();
  for (size_t i = 0; i + 1 < c.size(); ++i)
    if (c[i + 1] - c[i] - 1 > gap) {
      gap = c[i + 1] - c[i] - 1;
      west = c[i + 1];
    }
  // The 2 adds a free column on either side: a gap of 175 gives 7 columns from 177 to 3. If that
  // reaches the whole circle there is no edge to choose, and the map starts at column 0.
  a.columns = std::min(kSquareColumns, kSquareColumns - gap + 2);
  a.west = a.columns == kSquareColumns ? 0 : (west + kSquareColumns - 1) % kSquareColumns;
  a.south = std::max(0, south - 1);
  // The margin row is dropped at a pole instead of wrapped. A single row 139 gives south 138 and 3
  // rows.
  a.rows = std::min(kSquareRows - 1, north + 1) - a.south + 1;
  return a;
}

// The area should come from AreaOf of the same figures: a square in a column outside it is
// skipped, but rows are not tested and would be drawn beyond the frame.
std::string MapSvg(const MapArea& area, const std::set<std::string>& worked,
                   const ReportFigures& f, const MapStyle& style) {
  // A square is 2 degrees wide and 1 high: drawn as wide as it is on the
  // ground at the map's middle latitude.
  const double midLatitude = (area.south + area.rows / 2.0) - 90;
  // Rows 138 to 140 have their middle at 49.5 degrees, where a square is about 1.3 times as wide
  // as high. The lower limit keeps squares near the poles from becoming thin slivers.
  const double aspect = std::clamp(2 * std::cos(midLatitude * M_PI / 180), 0.6, 2.0);
  // As wide as the room allows, up to maxCell: at a maxWidth of 960 there are 926 pixels for
  // squares, so 60 columns get about 15.4 each and 20 columns stop at a maxCell of 40. The 1
  // prevents a division by zero for an empty area.
  const double cellW =
      std::min(style.maxCell, (style.maxWidth - kLeft - kRight) / std::max(1, area.columns));
  const Geometry g{area, cellW, cellW / aspect};
  const double width = kLeft + g.Width() + kRight, height = kTop + g.Height() + kBottom;

  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" id=\"" + style.id +
                    "\" width=\"" + Coord(width) + "\" height=\"" + Coord(height) +
                    "\" viewBox=\"0 0 " + Coord(width) + " " + Coord(height) + "\">";
  out += Rect(kLeft, kTop, g.Width(), g.Height(),
              "class=\"squares\" data-south-west=\"" + SquareName(area.west, area.south) +
                  "\" data-columns=\"" + std::to_string(area.columns) + "\" data-rows=\"" +
                  std::to_string(area.rows) + "\"");
  for (const std::string& square : worked) {
    int column = 0, row = 0;
    if (!SquareOf(square, column, row) || g.Offset(column) < 0) continue;
    out += "<rect x=\"" + Coord(g.X(g.Offset(column))) + "\" y=\"" + Coord(g.Y(row)) +
           "\" width=\"" + Coord(g.cellW) + "\" height=\"" + Coord(g.cellH) + "\" fill=\"" +
           style.fill + "\" data-square=\"" + square + "\"><title>" + square + "</title></rect>";
  }
  out += Axes(g);
  out += Stations(g, f);
  int column = 0, row = 0;
  // Only the first four characters place the mark, so a full locator falls in the middle of its
  // square. Offset must stay last, as SquareOf sets the column it reads.
  if (!style.odxLocator.empty() && SquareOf(style.odxLocator.substr(0, 4), column, row) &&
      g.Offset(column) >= 0) {
    // A diamond in the square's middle: the station marks are circles.
    const double x = g.X(g.Offset(column)) + g.cellW / 2, y = g.Y(row) + g.cellH / 2;
    const double r = std::max(3.0, 0.4 * std::min(g.cellW, g.cellH));
    // The corners run top, right, bottom, left; another order would cross the sides.
    const std::string points = Coord(x) + "," + Coord(y - r) + " " + Coord(x + r) + "," + Coord(y) +
                               " " + Coord(x) + "," + Coord(y + r) + " " + Coord(x - r) + "," +
                               Coord(y);
    out += "<polygon class=\"odx\" data-locator=\"" + Escaped(style.odxLocator) + "\" points=\"" +
           points + "\"><title>" + Escaped(style.odxTitle) + "</title></polygon>";
  }
  return out + "</svg>";
}

}  // namespace kelvor
