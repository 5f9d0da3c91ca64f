// Region 1 distances: the handbook's arccos form in degrees times 111.2.
#include "base/geo/locator_distance.h"

#include <cmath>

#include "base/geo/grid.h"
#include "base/text/number_format.h"

namespace kelvor {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKmPerDegree = 111.2;
constexpr double kSubsquareLon = 5.0 / 60;  // degrees
constexpr double kSubsquareLat = 2.5 / 60;

double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

std::optional<LocatorCentre> CentreOfLocator(const std::string& locator) {
  // The locator's second letter runs A..R: the grid rule's S is no field.
  const bool square = locator.size() == 4;
  const bool shaped =
      square ? ValidGrid(locator) : locator.size() >= 6 && ValidLocator(locator.substr(0, 6));
  if (!shaped || locator[1] > 'R') return std::nullopt;
  LocatorCentre c;
  c.longitude = -180 + 20 * (locator[0] - 'A') + 2 * (locator[2] - '0');
  c.latitude = -90 + 10 * (locator[1] - 'A') + (locator[3] - '0');
  if (square) {
    c.longitude += 1;
    c.latitude += 0.5;
  } else {
    c.longitude += (locator[4] - 'A' + 0.5) * kSubsquareLon;
    c.latitude += (locator[5] - 'A' + 0.5) * kSubsquareLat;
  }
  return c;
}

std::optional<LocatorPath> PathBetween(const std::string& from, const std::string& to) {
  const std::optional<LocatorCentre> a = CentreOfLocator(from), b = CentreOfLocator(to);
  if (!a || !b) return std::nullopt;
  const double lat1 = Radians(a->latitude), lat2 = Radians(b->latitude);
  const double dLon = Radians(b->longitude - a->longitude);
  // The central angle of the handbook's arccos form, reckoned by its
  // sine and cosine: arccos alone loses the last metres near the antipode.
  const double cosine =
      std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon);
  const double east = std::cos(lat2) * std::sin(dLon);
  const double north =
      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
  LocatorPath path;
  // One subsquare is no distance at all, whatever the rounding leaves.
  if (a->latitude == b->latitude && a->longitude == b->longitude) return path;
  path.km = std::atan2(std::hypot(east, north), cosine) * 180 / kPi * kKmPerDegree;
  double bearing = std::atan2(east, north) * 180 / kPi;
  if (bearing < 0) bearing += 360;
  path.bearing = int(std::lround(bearing)) % 360;
  return path;
}

int64_t WholeKm(double km) { return km <= 0 ? 0 : int64_t(std::floor(km + 1e-6)); }

std::string KmCourseLine(const LocatorPath& path) {
  return "Az " + FormatInt(path.bearing, 3) + "\xF8   " + FormatInt(WholeKm(path.km), 6) + " km";
}

}  // namespace kelvor
