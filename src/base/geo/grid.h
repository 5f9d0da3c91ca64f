#pragma once
#include <string>

namespace kelvor {
// The one grid rule: letters A..R, A..S, then two digits.
bool ValidGrid(const std::string& grid);
// A full locator: a valid grid, then subsquare letters A..X, then (for
// eight characters) two digits.
bool ValidLocator(const std::string& locator);
// Degrees west (0..360) and north of the centre of a 6-character locator.
double GridLongitude(const std::string& grid6);
double GridLatitude(const std::string& grid6);
}  // namespace kelvor
