#pragma once
#include "contest/core/program.h"

namespace kelvor {
// After the call is accepted: warns of the same call on the same band from
// this station grid, or fills a blank grid of the entry from an earlier
// contact with the call.
void SearchEarlierContacts(Program& p, QsoRecord& entry);
// As the call is typed: whether the log holds the entry's call on its band
// from this station grid. On a server only from the log's keys kept in
// memory (no key waits for a round trip); false where they are not kept.
bool WorkedOnBand(Program& p, const QsoRecord& entry);
}  // namespace kelvor
