// What the operator sees of a change of the log that did not go through:
// one policy for every way in (the logging form, the browser's
// corrections and deletions, the contacts of a digital-mode program).
#pragma once
#include <cstdint>

#include "contest/core/program.h"
#include "contest/logbook/logbook.h"

namespace kelvor {
// A log text file that could not be read or written ends in the error
// trap (error 61, the file named), as every failure of a text file does;
// any other status returns at once.
void FailOnLogText(Program& p, int16_t status);
// A change that was held or failed: its storage status on row 24, waiting
// for Enter. One whose counts were lost after it reached the log then
// ends the run (exit status 1): the next start counts the log again.
void ShowLogFailure(Program& p, const LogReport& r);
}  // namespace kelvor
