// The score of a contest under distance rules: each contact's points by
// its distance, per band the contacts, km, points, the longest contact
// (ODX) and the band's score by the rules' multiplier. A call counts once
// per band: a later contact of it there is a duplicate worth 0.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <tuple>

#include "contest/core/bands.h"
#include "contest/core/logging_rules.h"

namespace kelvor {

struct ScoredContact {
  int band = -1;  // band index
  std::string call;
  std::string locator;     // the other station's: six characters, or four
  std::string ownLocator;  // this station's at the time
};

struct ContactScore {
  bool duplicate = false;
  // The contact counts (not a duplicate, and both locators give a
  // distance the rules take).
  bool counted = false;
  int64_t km = 0;  // whole kilometres
  int64_t points = 0;
};

struct BandDistances {
  int64_t contacts = 0, km = 0, points = 0;
  int64_t score = 0;  // points times the band's multiplier
  // The longest contact counted; odxKm -1 for none.
  std::string odxCall, odxLocator;
  int64_t odxKm = -1;
};

struct DistanceSheet {
  std::array<BandDistances, kBandCount> bands;
  int64_t contacts = 0, km = 0, score = 0;  // over the bands
};

class DistanceTally {
 public:
  explicit DistanceTally(const LoggingRules& rules) : rules_(&rules) {}
  // Counts one contact; contacts are given in the order they were made,
  // so the first of a call on a band is the one that scores.
  ContactScore Add(const ScoredContact& c);
  const DistanceSheet& Sheet() const { return sheet_; }

 private:
  const LoggingRules* rules_;  // a row of the rules table
  std::array<std::set<std::string>, kBandCount> calls_;
  DistanceSheet sheet_;
};

// What the score table knows of the log between two looks, so that a
// look reads only the contacts it has not seen: each contact by its log
// key 0, with its moment and what it is scored by.
struct KnownContact {
  int32_t date = 0;
  int16_t time = 0;
  int seconds = -1;
  std::string stationGrid;
  ScoredContact contact;
};
struct KnownContacts {
  bool filled = false;  // read whole at least once
  std::map<std::string, KnownContact> byKey;
  // The workstation's commits (LogbookContext::commits) the map has seen,
  // and whether another workstation changed the log since: with neither,
  // the map is the log and a look reads nothing.
  uint64_t commitsSeen = 0;
  bool othersChanged = false;
  // The tally of the last look, its view (every station grid, or the one
  // named) and the moment of its latest contact: a contact logged later
  // in that view is added to it rather than the whole log counted again.
  std::optional<DistanceTally> tally;
  bool tallyAll = false;
  std::string tallyStation;
  std::tuple<int32_t, int16_t, int> tallyLatest{};
};

// Whether the rules take the other station's locator for a distance: six
// characters always, four where the rules allow it.
bool LocatorScores(const LoggingRules& rules, const std::string& locator);

}  // namespace kelvor
