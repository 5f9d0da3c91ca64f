// The program's entry: start-up, contest setup, and the road to the
// logging loop. Returns the process exit status once ShutDown has run.
#pragma once
#include <string>

#include "contest/core/program.h"

namespace kelvor {
int RunProgram(Program& p);
// Points the context's hooks at the routines that serve them; RunProgram
// does this first.
void InstallHooks(Program& p);

// Right after the contest name: a contest whose files cannot be used
// (not files, damaged, or a log that is gone) is refused and the program
// ends with status 1, nothing of the contest written.
void RefuseUnusableContest(Program& p);
// The refusal of a log that lacks contacts its log text implies.
[[noreturn]] void RefuseLostContacts(Program& p, int lost);
// The refusal itself: the two lines on rows 24 and 25, Enter, and the end
// with status 1.
[[noreturn]] void RefuseContest(Program& p, const std::string& line1, const std::string& line2);
// "Press ENTER to end program." as the refusals' second line.
std::string EndProgramLine();

// The legacy command line.
void ParseCommandLine(Program& p);
int16_t KeyingPortFor(const std::string& commandLine);
std::string DefaultNameFor(const std::string& commandLine);
// The first word of the command line that is none of its switches (/M,
// /P, /2, /3, /4, /N and the name after it, in either case, with or
// without blanks between them); empty when every word is one.
std::string UnknownArgument(const std::string& commandLine);

// The contest's rules: a new contest takes --rules (or the default); an
// existing one keeps its own and is refused when --rules names others.
void TakeContestRules(Program& p, bool known);
// A station's six-character locator: a grid, then subsquare letters A..X.
bool LocatorTest(const std::string& locator);

// The grid test every grid field of the logging screen applies.
bool GridTest(const std::string& grid);
// The station states the setup and the rover change accept.
bool StateCodeAccepted(const std::string& state);
// utcTime and utcDate from the local clock and utcOffset.
void DeriveUtcClock(Program& p);
}  // namespace kelvor
