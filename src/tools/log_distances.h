// A log scored by its contest's distance rules, as the EDI files and the
// report page give it: every contact's points and the sheet per band.
#pragma once
#include <string>
#include <vector>

#include "contest/core/distance_score.h"
#include "tools/contest_log.h"

namespace kelvor {

struct LogDistances {
  DistanceSheet sheet;
  std::vector<ContactScore> scores;  // by the index of log.qsos
};

// In the log's time order, by log.rules (the default's when none).
LogDistances DistancesOf(const ContestLog& log);

// The other station's locator as the files carry it: six characters (an
// eight-character one cut), else the record's square.
std::string LocatorOf(const ExportQso& q);
// The station's own at the time: the contact's, else the setup's.
std::string OwnLocatorOf(const ContestLog& log, const ExportQso& q);

}  // namespace kelvor
