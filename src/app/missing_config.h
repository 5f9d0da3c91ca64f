// A contest whose configuration file is gone while its log is still there:
// the setup is offered again with the station the log's lines name, never
// started blank over contacts the operator would no longer see.
#pragma once
#include "contest/core/program.h"

namespace kelvor {
// For a contest without a configuration: when its log holds contacts,
// says so (row 24, Enter) and puts the station grid and state of the
// last contact's line into p.config as the setup's first answers.
void OfferSetupFromLog(Program& p);
}  // namespace kelvor
