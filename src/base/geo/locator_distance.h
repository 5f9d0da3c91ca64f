// The distance and bearing between two stations' locators as Region 1
// contests reckon them: from the centre of one subsquare to the centre of
// the other (a four-character square from the square's own centre), on
// a sphere of 111.2 km to the degree.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kelvor {

struct LocatorCentre {
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
};

// The centre of a six-character locator's subsquare (any further
// characters ignored), or of a four-character square; nullopt for a
// text of neither shape. Upper case only.
std::optional<LocatorCentre> CentreOfLocator(const std::string& locator);

struct LocatorPath {
  double km = 0;    // as reckoned, before truncation
  int bearing = 0;  // whole degrees from north, 0..359, rounded
};

// nullopt when either end is no locator.
std::optional<LocatorPath> PathBetween(const std::string& from, const std::string& to);

// The whole kilometres a distance counts for: truncated, a reckoning a
// rounding step short of a whole kilometre being that kilometre.
int64_t WholeKm(double km);

// "Az  56\xF8      122 km": the bearing and the whole km (truncated, as
// the contact scores them), 19 characters.
std::string KmCourseLine(const LocatorPath& path);

}  // namespace kelvor
