// The rules a contest is logged and scored by: one row per set of rules,
// chosen by name when the contest is made and kept in its configuration.
// A new set of rules is a new row of the table in logging_rules.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "contest/core/bands.h"
#include "contest/core/records.h"

namespace kelvor {

struct LoggingRules {
  const char* name;         // as --rules takes it
  const char* description;  // one line, for --help and the man page
  // The exchange is report, serial and six-character locator, and a
  // contact scores by its distance; otherwise the grid-square contest
  // with its band table's points.
  bool distanceScoring;
  // A four-character locator from the other station is accepted (its
  // distance then runs from the square's centre).
  bool fourCharacterLocators;
  // A contact's points: the whole kilometres times kmPoints, plus
  // basePoints.
  int kmPoints;
  int basePoints;
  // The band's score is its points times this; 1 for no multiplier.
  std::array<int16_t, kBandCount> bandMultiplier;
  // Starting an entry on a band and mode another workstation is using
  // asks the operator instead of only telling.
  bool askOnSharedBand;
};

// A contact's points under distance rules from its distance in km as
// reckoned: the whole kilometres (WholeKm) times kmPoints, plus
// basePoints.
int64_t DistancePoints(const LoggingRules& rules, double km);

// The station's six-character locator: the configuration's grid and
// subsquare (the grid alone where the subsquare is blank).
std::string StationLocator(const ContestConfig& c);

// Every row, the default first.
std::span<const LoggingRules> AllRules();
// The default rules: the grid-square contest.
const LoggingRules& DefaultRules();
// The row of a name (case-insensitive); nullptr for none.
const LoggingRules* RulesNamed(std::string_view name);
// The rules a contest's configuration names; a blank or unknown name is
// the default.
const LoggingRules& RulesOf(const ContestConfig& c);
// Names the rules in the configuration ("" or the default's name: blank).
void SetRules(ContestConfig& c, const LoggingRules& rules);

}  // namespace kelvor
