#include "base/geo/grid.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

TEST(GridRule, AcceptsOnlyLetterLetterDigitDigit) {
  struct Case {
    const char* grid;
    bool valid;
  } cases[] = {
      {"FN20", true},  {"AA00", true},  {"RS99", true},
      {"AS00", true},   // the second letter goes one further than the first
      {"SA00", false},  {"RT00", false}, {"FN2", false}, {"FN200", false}, {"", false},
      {"1N20", false},  {"F120", false},  // digit for a letter
      {"FNA0", false},  {"FN2A", false}, {"FN 0", false}, {"FN2 ", false},  // letter or blank for a digit
      {"fn20", false},  {"@N20", false}, {"F@20", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidGrid(c.grid), c.valid) << '"' << c.grid << '"';
}

TEST(GridPosition, CentreOfSubsquareToSevenDecimals) {
  EXPECT_NEAR(GridLongitude("FN20LL"), 75.0416667, 5e-8);
  EXPECT_NEAR(GridLatitude("FN20LL"), 40.4791667, 5e-8);
  EXPECT_NEAR(GridLongitude("JO01LL"), 359.0416667, 5e-8);  // 0.958 degrees east
}

TEST(GridPosition, CornersOfTheGrid) {
  // Subsquare AA of AA00 is the south-west corner of the world; X of RS99
  // the north-east one. West longitudes stay in 0..360.
  EXPECT_NEAR(GridLongitude("AA00AA"), 180 - 1 / 24.0, 1e-7);
  EXPECT_NEAR(GridLatitude("AA00AA"), -90 + 1 / 48.0, 1e-7);
  EXPECT_NEAR(GridLongitude("RR99XX"), 360 - 180 + 1 / 24.0, 1e-7);
  EXPECT_NEAR(GridLatitude("RR99XX"), 90 - 1 / 48.0, 1e-7);
  for (const char* g : {"AA00AA", "JJ55LL", "RR99XX", "IO91LL", "JO01AA"}) {
    double w = GridLongitude(g);
    EXPECT_GE(w, 0) << g;
    EXPECT_LT(w, 360) << g;
  }
}

}  // namespace
}  // namespace kelvor
