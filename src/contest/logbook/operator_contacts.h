// The contacts one operator logged, found by what the details file says
// of each: the log's keys know no operator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/logbook_context.h"

namespace kelvor {
// Every contact of the log whose details name `call` as its operator,
// from any station grid, in date and time order (key 0 order among
// equals). 0, or the status of the read that failed.
[[nodiscard]] int16_t OperatorContacts(LogbookContext& book, const std::string& call,
                                       std::vector<QsoRecord>& contacts);
}  // namespace kelvor
