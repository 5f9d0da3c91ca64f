// The score and worked-grid records as the service writes them. Every
// count those files hold is written through these two, with figures of
// the counting rule (contest/core/derived_counts.h): by a change of the
// log, by the mend of the counts, by a recount of a whole log.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/derived_counts.h"
#include "contest/core/logbook_context.h"

namespace kelvor {
// The score record of `key` (a station grid, or kAllKey) made to hold
// `counters`: where it `exists` read again (the block may stand on
// another) and updated, else inserted. 0 or the status (5: another
// workstation inserted it first).
[[nodiscard]] int16_t PutScore(LogbookContext& book, const std::string& key,
                               const BandCounters& counters, bool exists);
// The same for the worked-grid record of `key` (station grid and field).
[[nodiscard]] int16_t PutMasks(LogbookContext& book, const std::string& key,
                               const SquareMasks& masks, bool exists);
}  // namespace kelvor
