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
// After news of the others' changes: the copy is written again at the
// next idle second, not while the news is taken (a whole contest to
// write, as often as the others log).
void KeepCopy(Program& p);
// The copy written now if it is due; a copy that cannot be written leaves
// the one before, and is tried again at the next change.
void KeepCopyNow(Program& p);
}  // namespace kelvor
