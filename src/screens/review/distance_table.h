// The score table of a contest scored by distance: per band the
// contacts, their km, the longest path (ODX km) and the band's score by
// the rules' multiplier, and the TOTAL line.
#pragma once
#include <cstdint>

#include "contest/core/distance_score.h"
#include "contest/core/program.h"

namespace kelvor {
// The figures of the log (the station grid's contacts, or all of them in
// the ALL view), read through the screens' blocks on the log and details
// files, whose places are put back. The first look reads every contact;
// later ones only those that came since (Program::distances). 0, or the
// status of a read that failed.
[[nodiscard]] int16_t TallyDistances(Program& p, DistanceSheet& sheet);
// The next look reads every contact again: after a change of the log
// that may keep a contact's key (a correction of its details).
void ForgetDistances(Program& p);
// Another workstation changed the log: the next look reads what changed.
void DistancesChangedElsewhere(Program& p);
// A contact this workstation has just logged goes into the figures kept,
// so the next look reads nothing, where it is the one change since the
// last look; otherwise the look reads the changes as before.
void TakeLoggedDistance(Program& p, const QsoRecord& q, const ContactDetails& d);
// Rows 3..17 of the score panel from the sheet.
void DrawDistanceTable(Program& p, const DistanceSheet& sheet);
}  // namespace kelvor
