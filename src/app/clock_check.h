// This workstation's UTC against the server's: compared at the start and
// every few minutes. An offset above 2 s is shown at the top of the
// screen (and on the status screen); above a minute the operator is
// asked before the next contact is stamped. A contact's stamp is the
// workstation's own time, never moved by the program.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"

namespace kelvor {

// Shown above this much.
constexpr int64_t kClockShownMs = 2000;
// Asked about above this much.
constexpr int64_t kClockAskedMs = 60000;

// The program's UTC (the clock and the hours from UTC), ms since 1970.
int64_t ProgramUtcMs(Program& p);
// Compares the clocks and shows and tells the result; nothing when the
// server does not answer (the last comparison stands).
void CompareClock(Program& p);
// The mark at the top of the screen, for the offset known now.
void ShowClockMark(Program& p);
// Before a contact is stamped: true to stamp it now. With the clock off
// by more than a minute the operator is asked to set it right (Enter
// compares again), to log by it as it is (L, not asked again for that
// offset) or to leave it for now (N: false, the entry stays as it is).
bool ClockAgreed(Program& p);
// "7 min 03 s fast", "3 s slow".
std::string OffsetText(int64_t ms);

}  // namespace kelvor
