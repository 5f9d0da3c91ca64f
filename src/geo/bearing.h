#pragma once
#include <string>
#include "core/program.h"

namespace kelvor {
// F4: asks for a target grid (offering lastGrid) and shows bearings and
// distance in the work area.
void BearingDistance(Program& p, std::string& lastGrid);
}  // namespace kelvor
