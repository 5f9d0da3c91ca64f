// How a contest takes each contact of a log: counted, written but outside
// its period, or none of its business (a band or mode it does not score,
// or the Other band without a name).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/contest_log.h"
#include "tools/contest_rules.h"

namespace kelvor {

enum class Standing {
  kCounted,
  kOutsidePeriod,  // on the contest's bands and modes, before or after its period
  kModeNotCounted,
  kBandNotScored,
  kNoBandName,  // the Other band, not named by --other-band
};

struct ContestView {
  const ContestRules* rules = nullptr;
  // The Saturday (a day number) of the contest weekend: of the weekends
  // the log's contacts fall in, the one whose period holds the most of
  // them. 0 when no contact falls within any.
  int32_t weekend = 0;
  std::vector<Standing> standing;  // one per contact of the log, in its order
  int count(Standing s) const;
};

ContestView ViewOf(const ContestLog& log, const ContestRules& rules, const std::string& otherBand);

// "1900 UTC Saturday 2025-01-18 to 0359 UTC Monday 2025-01-20"; without
// the dates for a weekend of 0.
std::string PeriodText(const ContestRules& rules, int32_t weekend);

}  // namespace kelvor
