// A contest on a server started while the server is away: it starts from
// the copy this workstation kept of it (NAME.AWAY), logs into the waiting
// journal, and takes the server's files when the server is back.
#pragma once
#include "contest/core/program.h"

namespace kelvor {
// True while the contest's files are the kept copy's.
bool OnKeptCopy(const Program& p);
// Right after the contest name, with the server away: the configuration
// and the files become the copy's. A contest never opened here (or a copy
// that does not read) is refused: it needs the server to start.
void StartFromKeptCopy(Program& p);
// With the server back: the contest's files are opened on it again.
void TakeServerFiles(Program& p);
// The copy written again after a change or news; a copy that cannot be
// written leaves the one before.
void KeepCopy(Program& p);
}  // namespace kelvor
