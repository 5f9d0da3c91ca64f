// A log filled anew, or brought in line, from a list of contacts: the
// rebuild from the log text file, and the import of a contest's log onto
// a server. The contacts go in through the service's own write of the log
// record, and the score and worked-grid files are counted from the whole
// log at once by the counting rule: no count is ever copied.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/logbook_context.h"

namespace kelvor {

struct RestoreTally {
  int inserted = 0;
  int removed = 0;
  std::vector<size_t> repeated;  // indexes of contacts whose key the log already had
  int linesAdded = 0;            // ADD lines written for contacts the text lacked
};

// Takes `out` (each exactly as the log holds it) out of the contest's log,
// inserts `in` (the files are created when missing), writes a DEL line
// for each of `leftOut` (contacts the text implies that stay out of the
// log), and then mends as a start does: counts the log, ends a cut-off
// last line and writes the lines of the contacts the text lacks. 0, or
// the first status that stopped it.
[[nodiscard]] int16_t RestoreContacts(LogbookContext& book, const std::vector<QsoRecord>& in,
                                      RestoreTally& tally, const std::vector<QsoRecord>& out = {},
                                      const std::vector<QsoRecord>& leftOut = {});

// Another store's log copied into this one's new, empty files (the caller
// made them): each contact inserted, counted from the whole log, and then
// the log text lines appended as they are, and the contacts' details
// from their lines. `stop` says which step failed.
struct CopiedLog {
  enum class Step { kNone, kOpen, kContacts, kCounts, kLines, kDetails } stop = Step::kNone;
  int16_t status = 0;
  int contacts = 0;
  int lines = 0;
};
CopiedLog CopyLog(LogbookContext& book, const std::vector<QsoRecord>& contacts,
                  const std::vector<std::string>& lines);

}  // namespace kelvor
