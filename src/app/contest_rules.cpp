// The rules a contest is logged by: taken from --rules when the contest is
// made, read from its configuration ever after.
#include "app/startup.h"
#include "base/geo/grid.h"

namespace kelvor {

void TakeContestRules(Program& p, bool known) {
  if (!known) {
    SetRules(p.config, p.options.rules ? *p.options.rules : DefaultRules());
    return;
  }
  const LoggingRules& own = RulesOf(p.config);
  if (p.options.rules && p.options.rules != &own)
    RefuseContest(p,
                  p.logbook.contestName + " is logged by the " + own.name + " rules, not by " +
                      p.options.rules->name + ".",
                  EndProgramLine());
}

bool LocatorTest(const std::string& locator) {
  // The grid rule lets the second letter reach S (the squares beyond the
  // pole); a locator's fields end at R.
  return locator.size() == 6 && ValidLocator(locator) && locator[1] <= 'R';
}

}  // namespace kelvor
