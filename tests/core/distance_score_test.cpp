/*
 * Scores a small hand-worked log by distance and compares each contact, each band's sums and the
 * total. Contacts go one by one into a DistanceTally built from a set of rules; Add returns what
 * that contact earned, and Sheet gives the sums so far. The order of the log matters, because a
 * duplicate is judged against the contacts added before it.
 */
#include "contest/core/distance_score.h"

#include <gtest/gtest.h>

#include "base/geo/locator_distance.h"

namespace kelvor {
namespace {

// The indexes follow the band table, where code 9 stands between D and E: 1, 3 and 5.
constexpr int k144 = BandIndex('B'), k432 = BandIndex('D'), k1296 = BandIndex('E');

// A small log worked by hand from JO60LJ. The km of each path (by the
// handbook's formula): JN79ES 122, JO70AA 87, JO62QM 238, JN89WX 353.
std::vector<ScoredContact> SmallLog() {
  return {
      {k144, "OK1KKW", "JN79ES", "JO60LJ"},  // 122 km, 123 points
      {k144, "DL0GTH", "JO70AA", "JO60LJ"},  // 87 km, 88
      {k144, "OK1KKW", "JN79EV", "JO60LJ"},  // a duplicate on 144: 0
      {k432, "OK1KKW", "JN79ES", "JO60LJ"},  // the same call on 432 counts
      {k432, "DF0MU", "JO62QM", "JO60LJ"},   // 238 km, 239
      {k1296, "OK2A", "JN89WX", "JO60LJ"},   // 353 km, 354
      {k144, "OM3KII", "JN88", "JO60LJ"},    // four characters: refused
  };
}

TEST(DistanceScore, ASmallLogWorkedByHand) {
  for (const auto& [contact, km] : std::vector<std::pair<ScoredContact, int64_t>>{
           {SmallLog()[0], 122}, {SmallLog()[1], 87}, {SmallLog()[4], 238}, {SmallLog()[5], 353}})
    EXPECT_EQ(int64_t(PathBetween(contact.ownLocator, contact.locator)->km), km) << contact.locator;

  struct Case {
    const char* rules;
    int64_t score144, score432, score1296, total;
  } cases[] = {
      {"IARU-R1", 211, 362, 354, 927},
      // x1, x2, x3.
      {"R1-BANDS", 211, 724, 1062, 1997},
  };
  // A new tally for each set of rules, since contacts left from the last one would turn these into
  // duplicates.
  for (const Case& c : cases) {
    DistanceTally tally(*RulesNamed(c.rules));
    std::vector<ContactScore> scores;
    for (const ScoredContact& contact : SmallLog()) scores.push_back(tally.Add(contact));
    // A counted contact earns its km plus one, before any band factor, so both sets of rules share
    // these. The factor shows in the band score: on 432, 123 + 239 = 362, doubled to 724.
    const std::vector<int64_t> points = {123, 88, 0, 123, 239, 354, 0};
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(scores[i].points, points[i]) << i;
    // The locator differs from the first contact's, yet the same call on the same band is enough.
    EXPECT_TRUE(scores[2].duplicate);
    EXPECT_FALSE(scores[2].counted);
    // A refused locator scores 0 without being marked as a duplicate.
    EXPECT_FALSE(scores[6].duplicate);
    EXPECT_FALSE(scores[6].counted);

    const DistanceSheet& s = tally.Sheet();
    const BandDistances& b144 = s.bands[k144];
    EXPECT_EQ(b144.contacts, 2);
    EXPECT_EQ(b144.km, 209);
    EXPECT_EQ(b144.points, 211);
    EXPECT_EQ(b144.odxCall, "OK1KKW");
    EXPECT_EQ(b144.odxLocator, "JN79ES");
    EXPECT_EQ(b144.odxKm, 122);
    EXPECT_EQ(b144.score, c.score144) << c.rules;
    EXPECT_EQ(s.bands[k432].score, c.score432) << c.rules;
    EXPECT_EQ(s.bands[k432].odxCall, "DF0MU");
    EXPECT_EQ(s.bands[k1296].score, c.score1296) << c.rules;
    // A band without contacts has -1 as its best distance, which no real path can give.
    EXPECT_EQ(s.bands[BandIndex('A')].odxKm, -1);
    EXPECT_EQ(s.contacts, 5);
    EXPECT_EQ(s.km, 122 + 87 + 122 + 238 + 353);
    EXPECT_EQ(s.score, c.total) << c.rules;
  }
}

TEST(DistanceScore, FourCharactersCountWhereTheRulesAllowThem) {
  LoggingRules rules = *RulesNamed("IARU-R1");
  rules.fourCharacterLocators = true;
  DistanceTally tally(rules);
  const ContactScore s = tally.Add({k144, "OM3KII", "JN88", "JO60LJ"});
  EXPECT_TRUE(s.counted);
  EXPECT_EQ(s.points, DistancePoints(rules, PathBetween("JO60LJ", "JN88")->km));
}

}  // namespace
}  // namespace kelvor
