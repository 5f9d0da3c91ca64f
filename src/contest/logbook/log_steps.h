// The steps the service's operations share, and its writes of the log
// record: every contact that goes into or out of the log goes through
// InsertLogRecord, ReplaceLogRecord or DeleteLogRecord.
#pragma once
#include <cstdint>
#include <string>

#include "contest/logbook/logbook.h"

namespace kelvor {

bool ServerLost(const LogbookContext& book, int16_t status);

// A report of a change that did not happen (kHeld or kFailed).
[[nodiscard]] LogReport NotDone(const LogbookContext& book, int16_t status);
// A change that broke off after it may have reached the log: the counts
// are put right from the log before the next one.
[[nodiscard]] LogReport BrokeOff(LogbookContext& book, int16_t status);

// Opens the service's blocks and, after a change that broke off, puts the
// counts right first. 0 or the status that stopped it.
[[nodiscard]] int16_t ReadyToChange(LogbookContext& book);

// The log's contact under the key 0 of `q`, read into `found`: 0 or 4.
[[nodiscard]] int16_t FindContact(LogbookContext& book, const QsoRecord& q, QsoRecord& found);
// `q` into the log: 0, 5 when the log has a contact of its key, or the
// status.
[[nodiscard]] int16_t InsertLogRecord(LogbookContext& book, const QsoRecord& q);
// With the log's block on a contact (FindContact): that record replaced
// by `now` (all its keys at once), or deleted. 0 or the status.
[[nodiscard]] int16_t ReplaceLogRecord(LogbookContext& book, const QsoRecord& now);
[[nodiscard]] int16_t DeleteLogRecord(LogbookContext& book);
// Whether the log holds another contact of `q`'s station grid in its
// square on its band (the multiplier then stays when `q` goes).
bool SquareStillWorked(LogbookContext& book, const QsoRecord& q);

// After the change: the copies of its lines, and the report.
[[nodiscard]] LogReport Done(LogbookContext& book, LogReport r);

}  // namespace kelvor
