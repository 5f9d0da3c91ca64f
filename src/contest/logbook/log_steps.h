// The steps the service's operations share.
#pragma once
#include <cstdint>
#include <string>

#include "contest/logbook/logbook.h"

namespace kelvor {

bool ServerLost(Program& p, int16_t status);

// A report of a change that did not happen (kHeld or kFailed).
LogReport NotDone(Program& p, int16_t status);
// A change that broke off after it may have reached the log: the counts
// are put right from the log before the next one.
LogReport BrokeOff(Program& p, int16_t status);

// Opens the service's blocks and, after a change that broke off, puts the
// counts right first. 0 or the status that stopped it.
int16_t ReadyToChange(Program& p);

// The log's contact under the key 0 of `q`, read into `found`: 0 or 4.
int16_t FindContact(Program& p, const QsoRecord& q, QsoRecord& found);
// With the log's block on a contact (FindContact): that record replaced
// by `now` (all its keys at once), or deleted. 0 or the status.
int16_t ReplaceLogRecord(Program& p, const QsoRecord& now);
int16_t DeleteLogRecord(Program& p);
// Whether the log holds another contact of `q`'s station grid in its
// square on its band (the multiplier then stays when `q` goes).
bool SquareStillWorked(Program& p, const QsoRecord& q);

// After the change: the copies of its lines, and the report.
LogReport Done(Program& p, LogReport r);

}  // namespace kelvor
