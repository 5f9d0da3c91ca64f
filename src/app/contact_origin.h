// What this workstation knows of every contact it logs, whichever way it
// comes in: who logged it and where, and for one typed on the form the
// seconds of its minute and the radio's frequency.
#pragma once
#include "contest/core/contact_details.h"
#include "contest/core/program.h"

namespace kelvor {
// The operator signed in here, the workstation's name on a shared contest
// (a contest in this directory has only the one), and the way in.
ContactDetails OwnDetails(const Program& p, ContactSource source);
// A contact of the form: OwnDetails, the radio's frequency on the air
// when the radio is on the contact's band, and `seconds` (into the minute
// the contact was stamped with; -1 not known).
ContactDetails FormDetails(const Program& p, const QsoRecord& q, int seconds);
// Signs in the operator of --operator (when given) and shows who is.
void TakeOperator(Program& p);
}  // namespace kelvor
