#include "base/geo/locator_distance.h"

#include <gtest/gtest.h>

#include "contest/core/logging_rules.h"

namespace kelvor {
namespace {

const LoggingRules& Region1() { return *RulesNamed("IARU-R1"); }

// Pairs with the km of the handbook's rule (111.2 km to the degree of arc
// between subsquare centres) and the points they are worth.
TEST(LocatorDistance, KnownPairsAndTheirPoints) {
  struct Case {
    const char *from, *to;
    double km;
    int64_t points;
    int bearing;
  } cases[] = {
      // One subsquare: no distance, the minimum point.
      {"JN87UE", "JN87UE", 0, 1, 0},
      // One subsquare apart on the equator: 5 minutes of longitude east,
      // 2.5 minutes of latitude north.
      {"JJ00AA", "JJ00BA", 111.2 / 12, 10, 90},
      {"JJ00AA", "JJ00AB", 111.2 / 24, 5, 0},
      // Antipodes: half a great circle, 180 x 111.2 km exactly.
      {"AA00AA", "JR09AX", 20016, 20017, -1},
      {"JJ00LL", "AI09LM", 20016, 20017, -1},
      // Real paths across Europe and the Atlantic.
      {"JO60LJ", "JN79ES", 122.668, 123, 124},
      {"KN22HB", "JN87UE", 789.606, 790, 319},
      {"JN58TD", "JO62QM", 502.067, 503, 14},
      {"IO91WM", "FN31PR", 5414.969, 5415, 289},
      // A four-character square from its own centre, not subsquare LL's.
      {"IO91WM", "JO01", 77.892, 78, 91},
      {"JO01", "JO01LL", 3.700, 4, 231},
  };
  for (const Case& c : cases) {
    const auto path = PathBetween(c.from, c.to);
    ASSERT_TRUE(path) << c.from << " " << c.to;
    EXPECT_NEAR(path->km, c.km, 0.001) << c.from << " " << c.to;
    EXPECT_EQ(DistancePoints(Region1(), path->km), c.points) << c.from << " " << c.to;
    if (c.bearing >= 0) {
      EXPECT_EQ(path->bearing, c.bearing) << c.from << " " << c.to;
    }
  }
}

TEST(LocatorDistance, TextsThatAreNoLocatorGiveNoPath) {
  for (const char* bad : {"", "JO6", "JO60L", "JO60LY", "JS60LJ", "SA00AA", "jo60lj", "JO6XLJ"})
    EXPECT_FALSE(PathBetween("JO60LJ", bad)) << bad;
  // Eight characters are measured from their subsquare.
  EXPECT_NEAR(PathBetween("JO60LJ", "JN79ES42")->km, 122.668, 0.001);
}

}  // namespace
}  // namespace kelvor
