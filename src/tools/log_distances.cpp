/*
 * Runs the contacts through one DistanceTally in log order, so the scores and the sheet come from
 * the same pass.
 */
#include "tools/log_distances.h"

namespace kelvor {

std::string LocatorOf(const ExportQso& q) {
  // FN31PR55 gives FN31PR; a locator shorter than six characters, or none, gives way to q.grid.
  return q.details.locator.size() >= 6 ? q.details.locator.substr(0, 6) : q.grid;
}

std::string OwnLocatorOf(const ContestLog& log, const ExportQso& q) {
  return q.details.ownLocator.size() >= 6 ? q.details.ownLocator.substr(0, 6) : log.stationLocator;
}

LogDistances DistancesOf(const ContestLog& log) {
  DistanceTally tally(log.rules ? *log.rules : DefaultRules());
  LogDistances d;
  for (const ExportQso& q : log.qsos)
    d.scores.push_back(tally.Add({q.band, q.call, LocatorOf(q), OwnLocatorOf(log, q)}));
  d.sheet = tally.Sheet();
  return d;
}

}  // namespace kelvor
