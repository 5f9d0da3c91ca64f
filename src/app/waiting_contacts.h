// The contacts that wait on this workstation for the server: read back at
// the start, sent when the server is back.
#pragma once
#include "contest/core/program.h"

namespace kelvor {
// The waiting journal read at the start (a contest on a server); entries
// that did not read are named on row 24 before the first entry.
void ReadWaitingContacts(Program& p);
// With the server reachable: the waiting contacts go in, in order (the
// caller redraws the counts), and row 24 tells what came of them before
// the next field (a duplicate of another workstation's contact is
// named, and kept in NAME.KEPT). Nothing happens while none wait.
void SendWaitingContacts(Program& p);
}  // namespace kelvor
