#include "base/geo/course.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelvor {
namespace {

// An independent reckoning on the same sphere: positions straight from the
// locator's definition (east longitudes), haversine distance and the atan2
// form of the initial bearing.
constexpr double kPi = 3.14159265358979323846;
constexpr double kMiles = 3956.09;

struct Position {
  double lat, lonEast;  // radians
};

Position CentreOf(const std::string& square) {
  const double lonEast = -180 + 20 * (square[0] - 'A') + 2 * (square[2] - '0') + 11.5 / 12;
  const double lat = -90 + 10 * (square[1] - 'A') + (square[3] - '0') + 11.5 / 24;
  return {lat * kPi / 180, lonEast * kPi / 180};
}

double HaversineMiles(Position a, Position b) {
  const double h = std::pow(std::sin((b.lat - a.lat) / 2), 2) +
                   std::cos(a.lat) * std::cos(b.lat) * std::pow(std::sin((b.lonEast - a.lonEast) / 2), 2);
  return 2 * kMiles * std::asin(std::sqrt(h));
}

double InitialBearing(Position a, Position b) {
  const double d = b.lonEast - a.lonEast;
  const double y = std::sin(d) * std::cos(b.lat);
  const double x = std::cos(a.lat) * std::sin(b.lat) - std::sin(a.lat) * std::cos(b.lat) * std::cos(d);
  double deg = std::atan2(y, x) * 180 / kPi;
  return deg < 0 ? deg + 360 : deg;
}

// Difference of two directions, in degrees, across north.
double AngleBetween(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

constexpr double kMileTolerance = 0.03;
constexpr double kBearingTolerance = 1.0 / 60;  // a minute of arc

TEST(GridCourse, PublishedExamplesToTheDigit) {
  struct Case {
    const char *station, *target, *to, *from, *miles;
  } cases[] = {
      // The way back is the other station's own heading, not ours turned round.
      {"FM19", "FN20", "   56:14 Deg.", "  237:31 Deg.", "  126.35 Miles"},
      {"EM73", "FN42", "   46:38 Deg.", "  235:18 Deg.", "  980.95 Miles"},
      {"FN42", "JO01", "   52:57 Deg.", "  289:03 Deg.", " 3308.02 Miles"},
      {"FN42", "FN42", "    0:00 Deg.", "  180:00 Deg.", "    0.00 Miles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " -> " + c.target);
    Course r = GridCourse(c.station, c.target);
    EXPECT_EQ(BearingText(r.bearing), c.to);
    EXPECT_EQ(BearingText(r.reverse), c.from);
    EXPECT_EQ(MilesText(r.miles), c.miles);
  }
}

TEST(GridCourse, EveryPositionSeenFromItselfIsNoAngle) {
  // The sum of squares of sine and cosine rounds below 1 at many
  // latitudes; none of them may turn into a bearing.
  const std::string first = "ABCDEFGHIJKLMNOPQR", second = "ABCDEFGHIJKLMNOPQRS";
  for (char a : first)
    for (char b : second)
      for (char d = '0'; d <= '9'; ++d) {
        const std::string g{a, b, '5', d};
        Course r = GridCourse(g, g);
        ASSERT_EQ(r.bearing, 0) << g;
        ASSERT_EQ(r.reverse, 180) << g;
        ASSERT_EQ(r.miles, 0) << g;
      }
}

TEST(GridCourse, AgreesWithHaversineAcrossTheGlobe) {
  struct Case {
    const char *station, *target, *why;
  } cases[] = {
      {"FM19", "FN20", "published"},
      {"EM73", "FN42", "published"},
      {"FN42", "JO01", "published: target east of Greenwich"},
      {"BL11", "QF56", "Hawaii to Sydney: date line, into the south"},
      {"PM95", "BP51", "Tokyo to Anchorage: date line eastwards"},
      {"BP51", "PM95", "Anchorage to Tokyo: date line westwards"},
      {"RR73", "AR73", "neighbours across the date line in the far north"},
      {"AA09", "RA99", "neighbours across the date line in the far south"},
      {"RE78", "FF46", "Wellington to Santiago"},
      {"FF46", "RE78", "Santiago to Wellington"},
      {"GF05", "KG33", "Buenos Aires to Johannesburg"},
      {"QF56", "PM95", "southern station, northern target"},
      {"KG33", "QF56", "across the Indian Ocean"},
      {"FN42", "AR99", "to the last squares below the north pole"},
      {"AR09", "JR90", "over the north pole"},
      {"JA00", "AA09", "over the south pole"},
      {"FN42", "JA55", "to Antarctica"},
      {"IO91", "JN18", "London to Paris across Greenwich"},
      {"JN18", "IO91", "Paris to London"},
      {"FN20", "FN21", "due north"},
      {"FN21", "FN20", "due south"},
      {"FN20", "OE29", "nearly antipodal"},
      {"EM10", "LL55", "more than a quarter of the way round"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " -> " + c.target + " (" + c.why + ")");
    const Position s = CentreOf(c.station), t = CentreOf(c.target);
    const Course r = GridCourse(c.station, c.target);
    EXPECT_NEAR(r.miles, HaversineMiles(s, t), kMileTolerance);
    EXPECT_LE(AngleBetween(r.bearing, InitialBearing(s, t)), kBearingTolerance)
        << "bearing " << r.bearing << " against " << InitialBearing(s, t);
    // The way back is the bearing at the target towards the station.
    EXPECT_LE(AngleBetween(r.reverse, InitialBearing(t, s)), kBearingTolerance)
        << "reverse " << r.reverse << " against " << InitialBearing(t, s);
    // ... and exactly what the target's own display would show as its bearing.
    const Course back = GridCourse(c.target, c.station);
    EXPECT_EQ(r.reverse, back.bearing);
    EXPECT_EQ(back.reverse, r.bearing);
    EXPECT_NEAR(back.miles, r.miles, 0.005);
    EXPECT_GE(r.bearing, 0);
    EXPECT_LT(r.bearing, 360);
    EXPECT_GE(r.reverse, 0);
    EXPECT_LT(r.reverse, 360);
  }
}

TEST(GridCourse, MeridiansGiveExactNorthAndSouth) {
  EXPECT_EQ(BearingText(GridCourse("FN20", "FN29").bearing), "    0:00 Deg.");
  EXPECT_EQ(BearingText(GridCourse("FN29", "FN20").bearing), "  180:00 Deg.");
  EXPECT_EQ(BearingText(GridCourse("FN20", "FN29").reverse), "  180:00 Deg.");
  EXPECT_EQ(BearingText(GridCourse("FN29", "FN20").reverse), "    0:00 Deg.");
}

TEST(BearingText, MinutesAsTwoDigitsWithHalvesUp) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "    0:00 Deg."},    {7.117f, "    7:07 Deg."},  {56.236f, "   56:14 Deg."},
      {1.025f, "    1:02 Deg."},  // 1.5 minutes rounds up
      {10.008f, "   10:00 Deg."}, {10.009f, "   10:01 Deg."}, {359.999f, "  359:60 Deg."},
      {123.5f, "  123:30 Deg."},
  };
  for (const auto& c : cases) EXPECT_EQ(BearingText(c.value), c.text) << c.value;
}

TEST(MilesText, TwoDecimalsInEightPlaces) {
  EXPECT_EQ(MilesText(0.0f), "    0.00 Miles");
  EXPECT_EQ(MilesText(12427.5f), "12427.50 Miles");  // half the world fits
  EXPECT_EQ(MilesText(126.347f), "  126.35 Miles");
}

TEST(WholeDegrees, RoundedHalvesUpAndNeverThreeSixty) {
  const struct {
    float bearing;
    int degrees;
  } cases[] = {
      {0, 0},          {0.499f, 0},     {0.5f, 1},   {56.234f, 56}, {46.633f, 47},
      {190.999f, 191}, {359.499f, 359}, {359.5f, 0}, {359.999f, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeDegrees(c.bearing), c.degrees) << c.bearing;
}

}  // namespace
}  // namespace kelvor
