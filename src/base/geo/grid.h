#pragma once
#include <string>

namespace kelvor {
// The one grid rule: letters A..R, A..S, then two digits.
bool ValidGrid(const std::string& grid);
// Degrees west (0..360) and north of the centre of a 6-character locator.
double GridLongitude(const std::string& grid6);
double GridLatitude(const std::string& grid6);
}  // namespace kelvor
