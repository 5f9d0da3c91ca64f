// A log filled anew, or brought in line, from a list of contacts (the
// rebuild from the log text file): the contacts to take out deleted, each
// contact to put in inserted as it comes, then the score and worked-grid
// files counted from the whole log at once.
#pragma once
#include <cstdint>
#include <vector>

#include "contest/core/program.h"

namespace kelvor {

struct RestoreTally {
  int inserted = 0;
  int removed = 0;
  std::vector<size_t> repeated;  // indexes of contacts whose key the log already had
};

// Takes `out` (each exactly as the log holds it) out of the contest's log,
// inserts `in` (the files are created when missing) and counts the log.
// 0, or the first status that stopped it.
int16_t RestoreContacts(Program& p, const std::vector<QsoRecord>& in, RestoreTally& tally,
                        const std::vector<QsoRecord>& out = {});

}  // namespace kelvor
