// The mode table: the space bar's steps, and numbers, digits and radio
// readings that no mode has.
#include "contest/core/modes.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

ModeCycle CycleOf(std::initializer_list<uint8_t> numbers) {
  ModeCycle cycle;
  for (uint8_t n : numbers) cycle.Add(n);
  return cycle;
}

TEST(ModeTable, SpaceBarStepsThroughTheModesOfTheCycle) {
  const ModeCycle standard = ModeCycle::Standard();
  struct Case {
    const char* what;
    uint8_t from;
    ModeCycle cycle;
    uint8_t want;
  };
  const Case cases[] = {
      {"AM to FM", mode::kAm, standard, mode::kFm},
      {"FM to CW", mode::kFm, standard, mode::kCw},
      {"CW to SSB", mode::kCw, standard, mode::kSsb},
      {"SSB back to AM", mode::kSsb, standard, mode::kAm},
      {"none chosen yet: the first", 0, standard, mode::kAm},
      {"a number no mode has: the first", 9, standard, mode::kAm},
      {"a mode left out is stepped over", mode::kAm, CycleOf({mode::kAm, mode::kCw}), mode::kCw},
      {"from a mode outside the cycle: the next in it", mode::kFm, CycleOf({mode::kAm, mode::kSsb}),
       mode::kSsb},
      {"a cycle of one stays", mode::kSsb, CycleOf({mode::kSsb}), mode::kSsb},
      {"an empty cycle changes nothing", mode::kCw, ModeCycle{}, mode::kCw},
      {"DIG is left out of the standard cycle", mode::kSsb, standard, mode::kAm},
      {"SSB to DIG where DIG is in the cycle", mode::kSsb,
       CycleOf({mode::kAm, mode::kFm, mode::kCw, mode::kSsb, mode::kDig}), mode::kDig},
      {"DIG back to AM", mode::kDig,
       CycleOf({mode::kAm, mode::kFm, mode::kCw, mode::kSsb, mode::kDig}), mode::kAm},
  };
  for (const Case& c : cases) EXPECT_EQ(NextMode(c.from, c.cycle), c.want) << c.what;
}

// What no row has is refused, never taken for another mode.
TEST(ModeTable, WhatNoModeHasIsRefused) {
  for (int number : {0, 6, 255}) {
    EXPECT_EQ(FindMode(number), nullptr) << number;
    EXPECT_EQ(ModeText(number), "   ") << number;
  }
  for (char digit : {'0', '6', '?', ' '}) EXPECT_EQ(ModeOfLogDigit(digit), nullptr) << digit;
  EXPECT_EQ(ModeOfRig(RigMode::kOther), nullptr);
  for (const Mode& m : kModes) {
    EXPECT_EQ(ModeOfLogDigit(m.logDigit), &m) << m.screen;
    // DIG has no reading of its own: a radio in a data mode leaves the mode to the operator.
    if (m.rig != RigMode::kOther) {
      EXPECT_EQ(ModeOfRig(m.rig), &m) << m.screen;
    }
  }
}

}  // namespace
}  // namespace kelvor
