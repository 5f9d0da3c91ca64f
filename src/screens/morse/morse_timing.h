// The Morse timing model: element and spacing lengths from cwSpeed, and
// their KeyLine counts. Pure arithmetic, no devices.
#pragma once
#include <cstdint>

namespace kelvor {

struct MorseTiming {
  double dit = 0;  // a dot, the gap inside a character (a dash is 3 dits)
  double u = 0;    // the spacing unit: 3u after a character, 4u more for a blank
};

// cwSpeed = 100 x overall speed + character speed, in words per minute.
// Characters are keyed at the character speed and the spacing is stretched
// (Farnsworth) so that the PARIS word of 50 units takes 60 / overall speed
// seconds. Out-of-range speeds are brought into 5..20 so that a damaged
// configuration record can never give a zero or negative length.
MorseTiming TimingFor(int16_t cwSpeed);

// The KeyLine count of a duration: round(loopRate x seconds).
int32_t CountFor(int32_t loopRate, double seconds);

// The counts of one run, computed once.
struct MorseCounts {
  int32_t dit = 0;
  int32_t dah = 0;
  int32_t charGap = 0;  // 3u
  int32_t wordGap = 0;  // 4u: a character without a pattern
};
MorseCounts CountsFor(int32_t loopRate, const MorseTiming& t);

}  // namespace kelvor
