#pragma once
#include "core/program.h"

namespace kelvor {
// After the call is accepted: warns of the same call on the same band from
// this station grid, or fills a blank grid from an earlier contact with the
// call. Leaves the log file's position and the entry record as they were,
// apart from the filled-in grid.
void SearchEarlierContacts(Program& p);
}  // namespace kelvor
