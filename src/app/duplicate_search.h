#pragma once
#include "contest/core/program.h"

namespace kelvor {
// After the call is accepted: warns of the same call on the same band from
// this station grid, or fills a blank grid of the entry from an earlier
// contact with the call.
void SearchEarlierContacts(Program& p, QsoRecord& entry);
}  // namespace kelvor
