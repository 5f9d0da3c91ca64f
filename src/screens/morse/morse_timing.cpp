#include "screens/morse/morse_timing.h"

#include <algorithm>
#include <cmath>

namespace kelvor {

MorseTiming TimingFor(int16_t cwSpeed) {
  int c = cwSpeed % 100;  // character speed
  int w = cwSpeed / 100;  // overall speed
  c = std::clamp(c, 5, 20);
  w = std::clamp(w, 5, c);
  MorseTiming t;
  t.dit = 60.0 / int16_t(c * 50);
  // Of the 50 units of a standard word, 31 are in its characters (keyed at
  // the character speed); the other 19 are the spacing.
  t.u = ((1.2 / w) * 50 - t.dit * 31) / 19;
  return t;
}

int32_t CountFor(int32_t loopRate, double seconds) {
  return int32_t(std::lround(double(loopRate) * seconds));
}

MorseCounts CountsFor(int32_t loopRate, const MorseTiming& t) {
  return MorseCounts{CountFor(loopRate, t.dit), CountFor(loopRate, t.dit * 3),
                     CountFor(loopRate, t.u * 3), CountFor(loopRate, t.u * 4)};
}

}  // namespace kelvor
