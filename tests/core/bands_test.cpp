// The band table as the screens, the files and the tools read it: every
// band's code, label, names, QSO points and report colour, written out
// here by hand, so that a changed row shows. The edges are held at every
// band edge by band_plan_test.cpp.
#include "contest/core/bands.h"

#include <gtest/gtest.h>

#include "contest/core/score_rule.h"
#include "tools/band_names.h"
#include "tools/band_palette.h"

namespace kelvor {
namespace {

struct Row {
  char code;
  const char* label;
  const char* cabrillo;  // nullptr: no names without --other-band
  const char* category;
  const char* adif;
  int points;
  const char* colour;
  bool hatched;
};

const Row kRows[] = {
    {'A', "A   50 mhz", "50", "6M", "6m", 1, "#E69F00", false},
    {'B', "B  144 mhz", "144", "2M", "2m", 1, "#56B4E9", false},
    {'C', "C  220 mhz", "222", "222", "1.25m", 2, "#009E73", false},
    {'D', "D  432 mhz", "432", "432", "70cm", 2, "#F0E442", false},
    {'9', "9  903 mhz", "902", "902", "33cm", 3, "#0072B2", false},
    {'E', "E 1296 mhz", "1.2G", "1.2G", "23cm", 3, "#D55E00", false},
    {'F', "F 2304 mhz", "2.3G", "2.3G", "13cm", 4, "#CC79A7", false},
    {'G', "G 3456 mhz", "3.4G", "3.4G", "9cm", 4, "#E69F00", true},
    {'H', "H 5760 mhz", "5.7G", "5.7G", "6cm", 4, "#56B4E9", true},
    {'I', "I   10 ghz", "10G", "10G", "3cm", 4, "#009E73", true},
    {'J', "J   24 ghz", "24G", "24G", "1.25cm", 4, "#F0E442", true},
    {'K', "K   48 ghz", "47G", "47G", "6mm", 4, "#0072B2", true},
    {'L', "L    Other", nullptr, nullptr, nullptr, 4, "#D55E00", true},
};

std::string Text(const char* s) { return s ? s : "(none)"; }

TEST(Bands, EveryBandInIndexOrderWithItsLabelNamesPointsAndColour) {
  ASSERT_EQ(kBandCount, int(std::size(kRows)));
  for (int i = 0; i < kBandCount; ++i) {
    const Row& r = kRows[i];
    SCOPED_TRACE(std::string("band ") + r.code);
    EXPECT_EQ(BandIndex(r.code), i);
    EXPECT_EQ(std::string(kBands[i].label), r.label);
    EXPECT_EQ(BandText(i), std::string(r.label).substr(2));
    const std::optional<BandNames> names = NamesOfBand(i, "");
    ASSERT_EQ(names.has_value(), r.cabrillo != nullptr);
    if (names) {
      EXPECT_EQ(Text(names->cabrillo), Text(r.cabrillo));
      EXPECT_EQ(Text(names->category), Text(r.category));
      EXPECT_EQ(Text(names->adif), Text(r.adif));
    }
    EXPECT_EQ(kDefaultPoints[size_t(i)], r.points);
    EXPECT_EQ(Text(PaintOfBand(i).colour), Text(r.colour));
    EXPECT_EQ(PaintOfBand(i).hatched, r.hatched);
  }
  // The text of a field that takes only band codes.
  EXPECT_EQ(std::string(kBandCodes.data()), "ABCD9EFGHIJKL");
}

TEST(Bands, CodesAndIndexesOfNoBand) {
  for (char code : {'\0', 'M', 'a', '0', '8', ' '}) EXPECT_EQ(BandIndex(code), -1) << int(code);
  for (int index : {-1, kBandCount, 99}) EXPECT_EQ(BandText(index), std::string(8, ' ')) << index;
}

TEST(Bands, TheOtherBandIsNamedByTheBandAbove47GHzGiven) {
  struct Named {
    const char* given;
    const char* adif;  // nullptr: none
  };
  for (const Named& n : {Named{"75G", "4mm"}, Named{"122G", "2.5mm"}, Named{"134G", "2mm"},
                         Named{"241G", "1mm"}, Named{"LIGHT", nullptr}}) {
    SCOPED_TRACE(n.given);
    EXPECT_TRUE(OtherBandDesignator(n.given));
    const std::optional<BandNames> names = NamesOfBand(kOtherBand, n.given);
    ASSERT_TRUE(names);
    EXPECT_EQ(Text(names->cabrillo), n.given);
    EXPECT_EQ(Text(names->category), n.given);
    EXPECT_EQ(Text(names->adif), Text(n.adif));
    // The designator names the Other band alone.
    const std::optional<BandNames> below = NamesOfBand(kOtherBand - 1, n.given);
    ASSERT_TRUE(below);
    EXPECT_EQ(Text(below->cabrillo), "47G");
  }
  for (const char* given : {"", "47G", "SUBMM", "submm", "75g", "300G"}) {
    EXPECT_FALSE(OtherBandDesignator(given)) << given;
    EXPECT_FALSE(NamesOfBand(kOtherBand, given)) << given;
  }
  EXPECT_EQ(OtherBandChoices(), "75G, 122G, 134G, 241G or LIGHT");
}

}  // namespace
}  // namespace kelvor
