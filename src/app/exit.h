#pragma once
#include "app/program.h"

namespace kelvor {
// Asks "Exit to DOS (Y or N)? "; returns only when the operator declines.
void ConfirmExit(Program& p);
// Releases the record manager, closes every file, clears the screen and
// ends the program (throws ProgramExit to the entry).
[[noreturn]] void ShutDown(Program& p);
// Shows the failure's number, waits for Enter, then ShutDown.
[[noreturn]] void ErrorTrap(Program& p, int number);
// Raises a run-time failure that ends in ErrorTrap.
[[noreturn]] void Fail(int number, const std::string& what = {});
}  // namespace kelvor
