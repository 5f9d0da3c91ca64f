// How a run ends: in order through ShutDown, or by a failure that the
// entry hands to the error trap.
#pragma once
#include <string>

#include "contest/core/program.h"

namespace kelvor {
// Releases the record manager, closes every file, clears the screen and
// ends the program (throws ProgramExit to the entry).
[[noreturn]] void ShutDown(Program& p);
// Raises a run-time failure that ends in the error trap; file names the
// file it concerns.
[[noreturn]] void Fail(int number, const std::string& what = {},
                       const std::filesystem::path& file = {});
}  // namespace kelvor
