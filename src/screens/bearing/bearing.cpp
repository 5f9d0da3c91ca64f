// F4: bearing both ways and distance from the station's grid to a target
// grid, shown in the work area (rows 19..22 from column 42) until another
// command uses that area.
#include "screens/bearing/bearing.h"

#include "base/geo/course.h"
#include "base/geo/grid.h"
#include "base/geo/locator_distance.h"
#include "contest/core/logging_rules.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kTop = 19;
constexpr int kLeft = 42;
constexpr int kWidth = 38;
constexpr int kValueColumn = 65;

void ClearWorkRows(Program& p, int from, int to) {
  for (int row = from; row <= to; ++row) Blank(p, row, kLeft, kWidth);
}

}  // namespace

void ShowWorkLine(Program& p, int row, const std::string& label, const std::string& value) {
  UseColour(p, Colour::kLabel);
  WriteAt(p, row, kLeft, label);
  UseColour(p, Colour::kValue);
  WriteAt(p, row, kValueColumn, value);
}

void ShowGridBearing(Program& p, const std::string& grid) {
  constexpr int kRow = 22, kCol = 22, kWide = 19;  // right of "FN20 needs: ABCD9EF"
  const KeptColour colour(p);
  UseColour(p, Colour::kValue);
  if (RulesOf(p.config).distanceScoring) {
    // From the station's own subsquare, in the km the contact scores.
    const std::string own = StationLocator(p.config);
    if (const std::optional<LocatorPath> path = PathBetween(own, grid)) {
      p.form.lastGrid = grid.substr(0, 4);
      WriteAt(p, kRow, kCol, KmCourseLine(*path));
    } else {
      Blank(p, kRow, kCol, kWide);
    }
    return;
  }
  if (ValidGrid(grid)) {
    p.form.lastGrid = grid;
    WriteAt(p, kRow, kCol, CourseLine(GridCourse(GetText(p.config.stationGrid), grid)));
  } else {
    Blank(p, kRow, kCol, kWide);
  }
}

void BearingDistance(Program& p, std::string& lastGrid) {
  std::string target;
  for (;;) {
    UseColour(p, Colour::kLabel);
    ShowKeyBar(p, bar::kHelpOnly);
    Blank(p, kTop, kLeft, kWidth);
    WriteAt(p, kTop, kLeft, "Enter target grid: ");
    UseColour(p, Colour::kValue);
    int16_t code = 0;
    EditField(p, kTop, kLeft + 19, 4, lastGrid, target,
              field::kIdle | field::kFunctionKeys | field::kInList | field::kLetters | field::kUpper,
              "1234567890", code);
    if (HelpOnlyCommand(p, code, help::kBearing)) continue;
    if (code == exitcode::kEsc) {
      UseColour(p, Colour::kLabel);
      ClearWorkRows(p, kTop, kTop + 3);
      return;
    }
    if (code == exitcode::kEnter && ValidGrid(target)) break;
    Alert(p, Beep::kError);
  }

  lastGrid = target;
  const Course course = GridCourse(GetText(p.config.stationGrid), target);
  // Whatever the work area held before must not show between the values.
  UseColour(p, Colour::kLabel);
  ClearWorkRows(p, kTop, kTop + 3);
  ShowWorkLine(p, kTop, "Target station's Grid: ", target);
  ShowWorkLine(p, kTop + 1, "Azimuth to   station : ", BearingText(course.bearing));
  ShowWorkLine(p, kTop + 2, "Azimuth from station : ", BearingText(course.reverse));
  ShowWorkLine(p, kTop + 3, "Distance             : ", MilesText(course.miles));
}

}  // namespace kelvor
