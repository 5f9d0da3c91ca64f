#pragma once
#include <string>
#include "core/program.h"

namespace kelvor {
// F4: asks for a target grid (offering lastGrid) and shows bearings and
// distance in the work area.
void BearingDistance(Program& p, std::string& lastGrid);
// One line of the work area as the bearing display writes it: the label
// at column 42, the value at column 65.
void ShowWorkLine(Program& p, int row, const std::string& label, const std::string& value);
}  // namespace kelvor
