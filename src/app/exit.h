// The operator's way out and the error trap; both end through ShutDown.
#pragma once
#include "core/program_exit.h"

namespace kelvor {
// Asks "Exit to DOS (Y or N)? "; returns only when the operator declines.
void ConfirmExit(Program& p);
// Shows the failure's number, waits for Enter, then ShutDown.
[[noreturn]] void ErrorTrap(Program& p, int number);
}  // namespace kelvor
