// The report page's part for a team station: who logged what, on which
// band and in which hour, and at which workstation.
#pragma once
#include <string>

#include "tools/contest_log.h"

namespace kelvor {

// The section "Operators and workstations": contacts per operator per
// band, per operator per hour, and per workstation per band, each counted
// from the log's contacts; "" when no contact names an operator or a
// workstation.
std::string TeamSection(const ContestLog& log);

}  // namespace kelvor
