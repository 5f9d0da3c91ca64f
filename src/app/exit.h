// The operator's way out and the error trap; both end through ShutDown.
#pragma once
#include "contest/core/program_exit.h"

namespace kelvor {
// Asks "Exit to DOS (Y or N)? "; returns only when the operator declines.
void ConfirmExit(Program& p);
// Shows the failure's number (and the file it concerns, if any), waits
// for Enter, then ShutDown.
[[noreturn]] void ErrorTrap(Program& p, int number, const std::filesystem::path& file = {});
}  // namespace kelvor
