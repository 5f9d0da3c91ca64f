// The contest configuration record: record 1 of name + ".DT0", or on a
// server the contest's record beside each workstation's own copy.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"

namespace kelvor {

// What the start-up finds of a contest's configuration.
struct ConfigRead {
  enum Kind {
    kKnown,       // read: a contest set up before
    kNew,         // none there: a new contest
    kUnreadable,  // the .DT0 is there but cannot be read (why says why)
    kNoRecord,    // the .DT0 is there but holds no configuration record
    kFailed,      // the server would not say (status)
  } kind = kNew;
  std::string why;
  int16_t status = 0;
};

// Reads the record into p.config; only kKnown changes it.
ConfigRead LoadConfig(Program& p);

// Writes the record: on a server the contest's (news to the other
// workstations; Program::stationUnsent when it did not arrive) and this
// workstation's own copy.
void SaveConfig(Program& p);
// Writes what belongs to this workstation alone (hours from UTC, the Morse
// speeds and messages): on a server only its own copy, so that another
// workstation's move of the station grid is not written over; in files
// the whole record, as SaveConfig.
void SaveWorkstationSettings(Program& p);

// The contest's record as the server holds it now: 0, or the status.
[[nodiscard]] int16_t ReadContestConfig(Program& p, ContestConfig& c);

// The settings of the record that are the contest's, the same on every
// workstation: the station grid, state and call (and the setup's marker
// and dates). The rest (hours from UTC, Morse speeds and messages) is each
// workstation's.
bool SameStation(const ContestConfig& a, const ContestConfig& b);

// The values of a new contest.
void NewContestConfig(ContestConfig& c);

// This workstation among those of the contest: the PC and the directory
// it runs in, so that two programs on one PC keep their own settings too.
std::string WorkstationName(const Program& p);
// The operator signed in at this workstation; "" for none.
std::string SignedInOperator(const ContestConfig& c);

}  // namespace kelvor
