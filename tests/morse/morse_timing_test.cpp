#include "screens/morse/morse_timing.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

TEST(MorseTiming, SpeedsGiveDitAndFarnsworthUnit) {
  struct Case {
    int16_t cwSpeed;
    double dit, u;
  } cases[] = {
      {2020, 0.06, 0.06},
      {1020, 0.06, (6 - 1.86) / 19},  // 0.2179 s: a character gap of 0.6537 s
      {505, 0.24, 0.24},
      {1320, 0.06, ((1.2 / 13) * 50 - 1.86) / 19},
  };
  for (const Case& c : cases) {
    MorseTiming t = TimingFor(c.cwSpeed);
    EXPECT_NEAR(t.dit, c.dit, 1e-12) << c.cwSpeed;
    EXPECT_NEAR(t.u, c.u, 1e-12) << c.cwSpeed;
  }
  EXPECT_NEAR(TimingFor(1020).u * 3, 0.6537, 5e-5);
}

TEST(MorseTiming, DamagedSpeedNeverGivesZeroLengths) {
  for (int16_t bad : {int16_t(0), int16_t(-505), int16_t(2005), int16_t(9999), int16_t(21)}) {
    MorseTiming t = TimingFor(bad);
    EXPECT_GT(t.dit, 0) << bad;
    EXPECT_GE(t.u, t.dit - 1e-12) << bad;
  }
}

TEST(MorseTiming, CountsAreRoundedDurations) {
  MorseCounts c = CountsFor(9'100'000, TimingFor(1020));
  EXPECT_EQ(c.dit, 546000);
  EXPECT_EQ(c.dah, 1638000);
  EXPECT_EQ(c.charGap, 5948526);  // 9.1e6 x 3 x 0.217894736..
  EXPECT_EQ(c.wordGap, 7931368);
}

}  // namespace
}  // namespace kelvor
