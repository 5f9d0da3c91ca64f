// Radio frequency to antenna frequency and band: every band edge, the
// transverters, and the text shown for a frequency.
#include "contest/core/band_plan.h"

#include <gtest/gtest.h>

#include "contest/core/bands.h"

namespace kelvor {
namespace {

constexpr int64_t kHz = 1, kKHz = 1000, kMHz = 1'000'000;

struct Case {
  const char* name;
  int64_t radioHz;
  std::vector<std::string> transverters;
  char current;  // the band the entry shows
  char band;     // 0: outside every band
  int64_t antennaHz;
};

const Case kCases[] = {
    // Each band's edges: the edge itself is in, one hertz beyond is out.
    {"BelowSixMetres", 50 * kMHz - kHz, {}, 'A', 0, 50 * kMHz - kHz},
    {"SixMetresLow", 50 * kMHz, {}, 'B', 'A', 50 * kMHz},
    {"SixMetresHigh", 54 * kMHz, {}, 'B', 'A', 54 * kMHz},
    {"AboveSixMetres", 54 * kMHz + kHz, {}, 'A', 0, 54 * kMHz + kHz},
    {"TwoMetresLow", 144 * kMHz, {}, 'A', 'B', 144 * kMHz},
    {"TwoMetresHigh", 148 * kMHz, {}, 'A', 'B', 148 * kMHz},
    {"BelowTwoMetres", 144 * kMHz - kHz, {}, 'A', 0, 144 * kMHz - kHz},
    {"AboveTwoMetres", 148 * kMHz + kHz, {}, 'A', 0, 148 * kMHz + kHz},
    {"OneTwentyFiveLow", 222 * kMHz, {}, 'A', 'C', 222 * kMHz},
    {"OneTwentyFiveHigh", 225 * kMHz, {}, 'A', 'C', 225 * kMHz},
    {"BelowOneTwentyFive", 222 * kMHz - kHz, {}, 'A', 0, 222 * kMHz - kHz},
    {"AboveOneTwentyFive", 225 * kMHz + kHz, {}, 'A', 0, 225 * kMHz + kHz},
    {"SeventyLow", 420 * kMHz, {}, 'A', 'D', 420 * kMHz},
    {"SeventyHigh", 450 * kMHz, {}, 'A', 'D', 450 * kMHz},
    {"BelowSeventy", 420 * kMHz - kHz, {}, 'A', 0, 420 * kMHz - kHz},
    {"AboveSeventy", 450 * kMHz + kHz, {}, 'A', 0, 450 * kMHz + kHz},
    {"ThirtyThreeLow", 902 * kMHz, {}, 'A', '9', 902 * kMHz},
    {"ThirtyThreeHigh", 928 * kMHz, {}, 'A', '9', 928 * kMHz},
    {"BelowThirtyThree", 902 * kMHz - kHz, {}, 'A', 0, 902 * kMHz - kHz},
    {"AboveThirtyThree", 928 * kMHz + kHz, {}, 'A', 0, 928 * kMHz + kHz},
    {"TwentyThreeLow", 1240 * kMHz, {}, 'A', 'E', 1240 * kMHz},
    {"TwentyThreeHigh", 1300 * kMHz, {}, 'A', 'E', 1300 * kMHz},
    {"BelowTwentyThree", 1240 * kMHz - kHz, {}, 'A', 0, 1240 * kMHz - kHz},
    {"AboveTwentyThree", 1300 * kMHz + kHz, {}, 'A', 0, 1300 * kMHz + kHz},
    {"ThirteenLow", 2300 * kMHz, {}, 'A', 'F', 2300 * kMHz},
    {"ThirteenHigh", 2450 * kMHz, {}, 'A', 'F', 2450 * kMHz},
    {"BelowThirteen", 2300 * kMHz - kHz, {}, 'A', 0, 2300 * kMHz - kHz},
    {"AboveThirteen", 2450 * kMHz + kHz, {}, 'A', 0, 2450 * kMHz + kHz},
    {"NineLow", 3300 * kMHz, {}, 'A', 'G', 3300 * kMHz},
    {"NineHigh", 3500 * kMHz, {}, 'A', 'G', 3500 * kMHz},
    {"BelowNine", 3300 * kMHz - kHz, {}, 'A', 0, 3300 * kMHz - kHz},
    {"AboveNine", 3500 * kMHz + kHz, {}, 'A', 0, 3500 * kMHz + kHz},
    {"SixCmLow", 5650 * kMHz, {}, 'A', 'H', 5650 * kMHz},
    {"SixCmHigh", 5925 * kMHz, {}, 'A', 'H', 5925 * kMHz},
    {"BelowSixCm", 5650 * kMHz - kHz, {}, 'A', 0, 5650 * kMHz - kHz},
    {"AboveSixCm", 5925 * kMHz + kHz, {}, 'A', 0, 5925 * kMHz + kHz},
    {"ThreeCmLow", 10000 * kMHz, {}, 'A', 'I', 10000 * kMHz},
    {"ThreeCmHigh", 10500 * kMHz, {}, 'A', 'I', 10500 * kMHz},
    {"BelowThreeCm", 10000 * kMHz - kHz, {}, 'A', 0, 10000 * kMHz - kHz},
    {"AboveThreeCm", 10500 * kMHz + kHz, {}, 'A', 0, 10500 * kMHz + kHz},
    {"TwentyFourLow", 24000 * kMHz, {}, 'A', 'J', 24000 * kMHz},
    {"TwentyFourHigh", 24250 * kMHz, {}, 'A', 'J', 24250 * kMHz},
    {"BelowTwentyFour", 24000 * kMHz - kHz, {}, 'A', 0, 24000 * kMHz - kHz},
    {"AboveTwentyFour", 24250 * kMHz + kHz, {}, 'A', 0, 24250 * kMHz + kHz},
    {"FortySevenLow", 47000 * kMHz, {}, 'A', 'K', 47000 * kMHz},
    {"FortySevenHigh", 47200 * kMHz, {}, 'A', 'K', 47200 * kMHz},
    {"BelowFortySeven", 47000 * kMHz - kHz, {}, 'A', 0, 47000 * kMHz - kHz},
    {"AboveFortySeven", 47200 * kMHz + kHz, {}, 'A', 0, 47200 * kMHz + kHz},
    // The amateur bands above those: Other.
    {"SeventySixGhzLow", 76000 * kMHz, {}, 'A', 'L', 76000 * kMHz},
    {"SeventySixGhzHigh", 81000 * kMHz, {}, 'A', 'L', 81000 * kMHz},
    {"BelowSeventySixGhz", 76000 * kMHz - kHz, {}, 'A', 0, 76000 * kMHz - kHz},
    {"OneTwentyTwoGhz", 122250 * kMHz, {}, 'A', 'L', 122250 * kMHz},
    {"BetweenMillimetreBands", 123000 * kMHz + kHz, {}, 'A', 0, 123000 * kMHz + kHz},
    {"TwoFortyOneGhz", 241000 * kMHz, {}, 'A', 'L', 241000 * kMHz},
    {"HighFrequencyRadio", 14'200 * kKHz, {}, 'A', 0, 14'200 * kKHz},
    // Transverters: radio + LO, on the band given, from the IF up.
    {"TwentyThreeFromTwo", 144'100 * kKHz, {"E:144:1152"}, 'A', 'E', 1'296'100 * kKHz},
    {"IfTopEdge", 148 * kMHz, {"E:144:1152"}, 'A', 'E', 1300 * kMHz},
    {"BelowTheIf", 144 * kMHz - kHz, {"E:144:1152"}, 'A', 0, 144 * kMHz - kHz},
    {"MappedOutsideItsBand", 144'100 * kKHz, {"E:144:1090"}, 'A', 'B', 144'100 * kKHz},
    {"RadioOnAnotherBand", 50'125 * kKHz, {"E:144:1152"}, 'A', 'A', 50'125 * kKHz},
    {"TenGhzFromTenMetres", 28'100 * kKHz, {"I:28:10340"}, 'A', 'I', 10'368'100 * kKHz},
    {"FractionalLo", 144'100 * kKHz, {"h:144:5616.5"}, 'A', 'H', 5'760'600 * kKHz},
    // One IF, several meanings: the band the entry shows, else the first
    // transverter, else the radio's own band.
    {"FirstTransverterWins",
     144'200 * kKHz,
     {"E:144:1152", "F:144:2160"},
     'A',
     'E',
     1'296'200 * kKHz},
    {"ShownBandChoosesTransverter",
     144'200 * kKHz,
     {"E:144:1152", "F:144:2160"},
     'F',
     'F',
     2'304'200 * kKHz},
    {"ShownBandChoosesTheRadiosOwn", 144'200 * kKHz, {"E:144:1152"}, 'B', 'B', 144'200 * kKHz},
};

class BandPlanCase : public ::testing::TestWithParam<Case> {};

TEST_P(BandPlanCase, GivesTheAntennaFrequencyAndItsBand) {
  const Case& c = GetParam();
  std::vector<Transverter> transverters;
  for (const std::string& t : c.transverters) {
    auto parsed = ParseTransverter(t);
    ASSERT_TRUE(parsed) << t;
    transverters.push_back(*parsed);
  }
  const AntennaFrequency a = AntennaFor(c.radioHz, transverters, c.current);
  EXPECT_EQ(a.band, c.band);
  EXPECT_EQ(a.hz, c.antennaHz);
  if (transverters.empty()) {
    EXPECT_EQ(BandOfFrequency(c.radioHz), c.band);
  }
}

INSTANTIATE_TEST_SUITE_P(Frequencies, BandPlanCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BandPlan, EveryCodeOfTheBandTableHasARange) {
  for (const Band& band : kBands) {
    bool found = false;
    for (const BandEdges& b : BandPlan()) found = found || b.code == band.code;
    EXPECT_TRUE(found) << band.code;
  }
  for (const BandEdges& b : BandPlan()) EXPECT_GE(BandIndex(b.code), 0) << b.code;
}

TEST(BandPlan, MalformedTransvertersAreRefused) {
  for (const char* bad :
       {"", "E", "E:144", "X:144:1152", "EE:144:1152", "E:144:", "E::1152", "E:-144:1152",
        "E:144:0", "E:1.2.3:1152", "E:144:1152:3", "E:144.0000001:1152"})
    EXPECT_FALSE(ParseTransverter(bad)) << bad;
}

TEST(BandPlan, FrequencyTextFitsItsPlace) {
  const std::pair<int64_t, const char*> cases[] = {
      {1'296'100 * kKHz, "1296.100"},    {144'199'999, "144.200"}, {10'368'100 * kKHz, "10368.100"},
      {122'250'100 * kKHz, "122250.10"}, {50 * kMHz, "50.000"},
  };
  for (const auto& [hz, text] : cases) EXPECT_EQ(MegahertzText(hz), text) << hz;
}

}  // namespace
}  // namespace kelvor
