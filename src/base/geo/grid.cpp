// Maidenhead locators: the grid rule every grid field applies, and the
// position of a subsquare's centre.
#include "base/geo/grid.h"

#include <cstdint>

namespace kelvor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A locator shorter than six characters is read as if its subsquare were
// the centre one, so a short text never reads past its end.
int CodeAt(const std::string& grid, size_t i) {
  static const char kCentre[] = "AA00LL";
  return static_cast<unsigned char>(i < grid.size() ? grid[i] : kCentre[i]);
}

// The fractions are kept in single precision: the divisors are exact, and
// the half-subsquare addends are the single-precision values of 1/24 and
// 1/48, which the published figures carry to their last digit.
constexpr float kLonDivisor = 12.0f;
constexpr float kLonHalf = 1.0f / 24.0f;  // 0.0416666679
constexpr float kLatDivisor = 24.0f;
constexpr float kLatHalf = 1.0f / 48.0f;  // 0.0208333340

}  // namespace

bool ValidGrid(const std::string& grid) {
  if (grid.size() != 4) return false;
  if (grid[0] < 'A' || grid[0] > 'R') return false;
  if (grid[1] < 'A' || grid[1] > 'S') return false;
  return IsDigit(grid[2]) && IsDigit(grid[3]);
}

bool ValidLocator(const std::string& locator) {
  if ((locator.size() != 6 && locator.size() != 8) || !ValidGrid(locator.substr(0, 4)))
    return false;
  if (locator[4] < 'A' || locator[4] > 'X' || locator[5] < 'A' || locator[5] > 'X') return false;
  return locator.size() == 6 || (IsDigit(locator[6]) && IsDigit(locator[7]));
}

double GridLongitude(const std::string& grid6) {
  // Fields of 20 degrees from 180 W eastwards, squares of 2 degrees.
  int16_t whole = int16_t(180 - 20 * (CodeAt(grid6, 0) - 'A') - 2 * (CodeAt(grid6, 2) - '0'));
  double w = double(whole) - double(CodeAt(grid6, 4) - 'A') / double(kLonDivisor) - double(kLonHalf);
  if (w < 0) w += 360;
  return w;
}

double GridLatitude(const std::string& grid6) {
  // Fields of 10 degrees from 90 S northwards, squares of 1 degree.
  int16_t whole = int16_t(10 * (CodeAt(grid6, 1) - 'A') + (CodeAt(grid6, 3) - '0') - 90);
  return double(whole) + double(CodeAt(grid6, 5) - 'A') / double(kLatDivisor) + double(kLatHalf);
}

}  // namespace kelvor
