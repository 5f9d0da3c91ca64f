// The bearing and distance of the F4 display. The constants and the
// order of the steps are those of the published examples, so the figures
// agree with them to the last digit shown.
#include "geo/course.h"

#include <cmath>

#include "geo/grid.h"
#include "ui/number_format.h"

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

}  // namespace

Course GridCourse(const std::string& stationGrid, const std::string& targetGrid) {
  const double k = kRadiansPerDegree;
  const double lonT = GridLongitude(targetGrid + "LL") * k;
  const double latT = GridLatitude(targetGrid + "LL") * k;
  const double lonS = GridLongitude(stationGrid + "LL") * k;
  const double latS = GridLatitude(stationGrid + "LL") * k;
  const double sinT = std::sin(latT), cosT = std::cos(latT);
  const double sinS = std::sin(latS), cosS = std::cos(latS);

  // Cosine of the central angle. For one position the sum of squares can
  // come out a rounding step below 1, which would leave a tiny sine and a
  // meaningless bearing: the same position is exactly no angle at all.
  double c = sinS * sinT + std::cos(lonT - lonS) * cosS * cosT;
  if (lonT == lonS && latT == latS) c = 1;
  c = Clamp1(c);
  const double s = std::sqrt(1 - c * c);

  double angle = c == 0 ? kPi / 2 : std::atan(s / c);
  if (c < 0) angle += kPi;

  Course r;
  r.miles = float(angle * kEarthMiles);

  float b = 0;
  if (s != 0) {
    // cosS is never 0: no subsquare centre lies on a pole.
    const double cosBearing = Clamp1((sinT - sinS * c) / (cosS * s));
    const double q = std::fabs(cosBearing);
    b = q == 0 ? 90.0f : float(std::atan(std::sqrt(1 - cosBearing * cosBearing) / q) / k);
    // Longitudes count westwards: a negative sine puts the target west.
    if (std::sin(lonS - lonT) < 0) b = -b;
    if (cosBearing < 0) b = 180 - b;
    if (b < 0) b += 360;
    b = float(std::trunc(double(b) * 1000 + 0.5) / 1000);
    if (b >= 360) b -= 360;
  }
  r.bearing = b;
  r.reverse = b - 180;
  if (r.reverse < 0) r.reverse += 360;
  return r;
}

void DegreesMinutes(float value, int& degrees, int& minutes) {
  // Bearings are kept to thousandths of a degree; counting in thousandths
  // keeps a half minute (x.025 degrees) a half, whatever the float holds.
  const long thousandths = std::lround(double(value) * 1000);
  degrees = int(thousandths / 1000);
  minutes = int(((thousandths % 1000) * 60 + 500) / 1000);
}

std::string BearingText(float value) {
  int degrees = 0, minutes = 0;
  DegreesMinutes(value, degrees, minutes);
  std::string mm = std::to_string(minutes);
  if (mm.size() < 2) mm = "0" + mm;
  return "  " + FormatInt(degrees, 3) + ":" + mm + " Deg.";
}

std::string MilesText(float miles) { return FormatFixed(miles, 8, 2) + " Miles"; }

}  // namespace kelvor
