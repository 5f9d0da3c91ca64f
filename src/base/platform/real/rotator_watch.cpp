#include "base/platform/real/rotator_watch.h"

#include <cmath>

namespace kelvor {

namespace {

double Apart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

bool RotatorWatch::Moving(double azimuth) {
  still_ = (seen_ && std::fabs(azimuth - last_) < 0.05) ? still_ + 1 : 0;
  seen_ = true;
  last_ = azimuth;
  // Near the target is not yet there: a rotator slowing into it still
  // moves, and the last reading shown must be where the antenna stops.
  const bool arrived = Apart(azimuth, target_) <= kArrived && still_ > 0;
  return !arrived && still_ < kStillPolls;
}

}  // namespace kelvor
