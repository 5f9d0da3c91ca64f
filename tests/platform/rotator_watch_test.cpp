// When a turn of the antenna is over, from the readings of a rotator.
#include "base/platform/real/rotator_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvor {
namespace {

struct WatchCase {
  std::string name;
  double target;
  std::vector<double> readings;
  std::vector<bool> moving;  // after each reading
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class RotatorWatchCases : public ::testing::TestWithParam<WatchCase> {};

TEST_P(RotatorWatchCases, SaysWhileTheAntennaIsOnItsWay) {
  const WatchCase& c = GetParam();
  ASSERT_EQ(c.readings.size(), c.moving.size());
  RotatorWatch watch(c.target);
  for (size_t i = 0; i < c.readings.size(); ++i)
    EXPECT_EQ(watch.Moving(c.readings[i]), c.moving[i]) << "reading " << i << ": " << c.readings[i];
}

const std::vector<double> kStuck(12, 40.0);

INSTANTIATE_TEST_SUITE_P(
    Table, RotatorWatchCases,
    ::testing::Values(
        // Within half a degree but still slowing in: the turn goes on until
        // the reading stops changing, so the last one shown is where it rests.
        WatchCase{"slowing_into_the_target", 54.968, {50.0, 52.0, 54.683, 54.968, 54.968},
                  {true, true, true, true, false}},
        WatchCase{"rests_just_short", 90, {80, 89.7, 89.7}, {true, true, false}},
        WatchCase{"already_there", 12.5, {12.5, 12.5}, {true, false}},
        // Across north: 359.8 is 0.3 degrees from 0.1.
        WatchCase{"across_north", 0.1, {350, 359.8, 359.8}, {true, true, false}},
        WatchCase{"negative_azimuths", -30, {-10, -29.9, -29.9}, {true, true, false}},
        // Far from the target and not moving: stopped after ten still readings.
        WatchCase{"stuck_far_away", 200, kStuck,
                  {true, true, true, true, true, true, true, true, true, true, false, false}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kelvor
