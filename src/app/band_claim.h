// Two workstations of a shared contest on one band and mode: the entry
// that starts there tells on row 24 which workstation and operator are
// on it already (nothing is refused); under rules that ask, it asks.
#pragma once
#include "contest/core/program.h"

namespace kelvor {

// Another reachable workstation started an entry or logged on a band
// and mode within this long (seconds): it is on that band.
constexpr int64_t kSharedBandSeconds = 300;

// Called once band and mode of an entry are taken: tells the others
// this workstation's band and mode, after telling the operator of those
// on it. False when the operator, asked, chose not to log there.
bool ClaimBand(Program& p);

}  // namespace kelvor
