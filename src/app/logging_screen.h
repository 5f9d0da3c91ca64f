#pragma once
#include "contest/core/program.h"

namespace kelvor {
// Start-up's last steps: score table, map panel, missed schedules, and the
// QSO entry loop. Never returns.
[[noreturn]] void EnterLoggingScreen(Program& p);
}  // namespace kelvor
