// The bearing and distance of the F4 display. The constants and the
// order of the steps are those of the published examples, so the figures
// agree with them to the last digit shown.
#include "base/geo/course.h"

#include <cmath>

#include "base/geo/grid.h"
#include "base/text/number_format.h"

namespace kelvor {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519444462;  // 3.1415926535 / 180
constexpr double kPi = 3.1415926535;
constexpr double kEarthMiles = 3956.09;

double Clamp1(double v) {
  if (v > 1) return 1;
  if (v < -1) return -1;
  return v;
}

// One end of a path: west longitude and latitude in radians, and the
// latitude's sine and cosine.
struct End {
  double lon, lat, sinLat, cosLat;
};

End EndAt(const std::string& grid) {
  const std::string grid6 = grid.size() >= 6 ? grid.substr(0, 6) : grid + "LL";
  const double lat = GridLatitude(grid6) * kRadiansPerDegree;
  return {GridLongitude(grid6) * kRadiansPerDegree, lat, std::sin(lat), std::cos(lat)};
}

// Cosine and sine of the central angle, reckoned from `from`.
struct Arc {
  double c, s;
};

Arc ArcBetween(const End& from, const End& to) {
  // For one position the sum of squares can come out a rounding step below
  // 1, which would leave a tiny sine and a meaningless bearing: the same
  // position is exactly no angle at all.
  double c = from.sinLat * to.sinLat + std::cos(to.lon - from.lon) * from.cosLat * to.cosLat;
  if (to.lon == from.lon && to.lat == from.lat) c = 1;
  c = Clamp1(c);
  return {c, std::sqrt(1 - c * c)};
}

// Great-circle bearing at `from` towards `to`, degrees to thousandths;
// 0 when the two are one position.
float BearingAt(const End& from, const End& to) {
  const Arc a = ArcBetween(from, to);
  if (a.s == 0) return 0;
  // cosLat is never 0: no subsquare centre lies on a pole.
  const double cosBearing = Clamp1((to.sinLat - from.sinLat * a.c) / (from.cosLat * a.s));
  const double q = std::fabs(cosBearing);
  float b = q == 0
                ? 90.0f
                : float(std::atan(std::sqrt(1 - cosBearing * cosBearing) / q) / kRadiansPerDegree);
  // Longitudes count westwards: a negative sine puts `to` west of `from`.
  if (std::sin(from.lon - to.lon) < 0) b = -b;
  if (cosBearing < 0) b = 180 - b;
  if (b < 0) b += 360;
  b = float(std::trunc(double(b) * 1000 + 0.5) / 1000);
  if (b >= 360) b -= 360;
  return b;
}

}  // namespace

Course GridCourse(const std::string& stationGrid, const std::string& targetGrid) {
  const End station = EndAt(stationGrid), target = EndAt(targetGrid);
  const Arc a = ArcBetween(station, target);
  double angle = a.c == 0 ? kPi / 2 : std::atan(a.s / a.c);
  if (a.c < 0) angle += kPi;

  Course r;
  r.miles = float(angle * kEarthMiles);
  r.bearing = BearingAt(station, target);
  // The other station's heading is its own great-circle bearing, not the
  // opposite of ours: on a long path those differ by many degrees. One
  // position has no path: north from here, and back the opposite way.
  r.reverse = a.s == 0 ? 180 : BearingAt(target, station);
  return r;
}

void DegreesMinutes(float value, int& degrees, int& minutes) {
  // Bearings are kept to thousandths of a degree; counting in thousandths
  // keeps a half minute (x.025 degrees) a half, whatever the float holds.
  const long thousandths = std::lround(double(value) * 1000);
  degrees = int(thousandths / 1000);
  minutes = int(((thousandths % 1000) * 60 + 500) / 1000);
}

int WholeDegrees(float value) {
  const long thousandths = std::lround(double(value) * 1000);
  return int(((thousandths + 500) / 1000) % 360);
}

namespace {
// "ddd:mm", the degrees in 3.
std::string DegreesAndMinutes(float value) {
  int degrees = 0, minutes = 0;
  DegreesMinutes(value, degrees, minutes);
  std::string mm = std::to_string(minutes);
  if (mm.size() < 2) mm = "0" + mm;
  return FormatInt(degrees, 3) + ":" + mm;
}
}  // namespace

std::string BearingText(float value) { return "  " + DegreesAndMinutes(value) + " Deg."; }

std::string MilesText(float miles) { return FormatFixed(miles, 8, 2) + " Miles"; }

std::string CourseLine(const Course& course) {
  // The miles stand where they stood when the minutes were shown too.
  return "Az " + FormatInt(WholeDegrees(course.bearing), 3) + "\xF8   " +
         FormatInt(int32_t(std::lround(course.miles)), 6) + " mi";
}

}  // namespace kelvor
