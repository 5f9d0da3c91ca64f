/*
 * Scores contacts one at a time by distance, updating the band's totals and the sheet's together.
 * Results depend on the order of the calls, because the first contact with a call on a band claims
 * it.
 */
#include "contest/core/distance_score.h"

#include "base/geo/grid.h"
#include "base/geo/locator_distance.h"

namespace kelvor {

bool LocatorScores(const LoggingRules& rules, const std::string& locator) {
  if (locator.size() == 4) return rules.fourCharacterLocators && ValidGrid(locator);
  return locator.size() >= 6 && ValidLocator(locator.substr(0, 6));
}

ContactScore DistanceTally::Add(const ScoredContact& c) {
  ContactScore r;
  if (c.band < 0 || c.band >= kBandCount) return r;
  // The call is claimed before the locator is checked, so a first contact without a usable locator
  // still makes later ones duplicates.
  r.duplicate = !calls_[size_t(c.band)].insert(c.call).second;
  if (r.duplicate || !LocatorScores(*rules_, c.locator)) return r;
  const std::optional<LocatorPath> path = PathBetween(c.ownLocator, c.locator);
  if (!path) return r;
  r.counted = true;
  r.km = WholeKm(path->km);
  r.points = DistancePoints(*rules_, path->km);

  BandDistances& b = sheet_.bands[size_t(c.band)];
  const int64_t before = b.score;
  ++b.contacts;
  b.km += r.km;
  b.points += r.points;
  b.score = b.points * rules_->bandMultiplier[size_t(c.band)];
  // A tie keeps the earlier contact.
  if (r.km > b.odxKm) {
    b.odxKm = r.km;
    b.odxCall = c.call;
    b.odxLocator = c.locator;
  }
  ++sheet_.contacts;
  sheet_.km += r.km;
  // Adds only the change: points going from 100 to 150 at multiplier 2 add 100.
  sheet_.score += b.score - before;
  return r;
}

}  // namespace kelvor
