#pragma once
#include <string>
#include "contest/core/program.h"

namespace kelvor {
// F4: asks for a target grid (offering lastGrid) and shows bearings and
// distance in the work area.
void BearingDistance(Program& p, std::string& lastGrid);
// One line of the work area as the bearing display writes it: the label
// at column 42, the value at column 65.
void ShowWorkLine(Program& p, int row, const std::string& label, const std::string& value);
// Row 22 of the form, beside the needs text: the bearing and distance
// from the station's grid to `grid`, which becomes lastGrid (the grid F4
// offers and Alt-F7 turns to). Blank when the text is no grid.
void ShowGridBearing(Program& p, const std::string& grid);
}  // namespace kelvor
