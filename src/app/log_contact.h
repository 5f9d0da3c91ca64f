// Storing one contact: the log file, the log text file, the score and
// worked-grid files, the score table, the needs line, printer and backup.
#pragma once
#include <string>

#include "core/program.h"

namespace kelvor {

enum class LogOutcome {
  kLogged,     // stored and counted: a new entry starts
  kDuplicate,  // already in the log: the entry is discarded
  kKept,       // refused by the storage: nothing written, the entry stays
  kRetry,      // the server was lost: the entry stays, Enter at the log prompt tries again
};

// Logs the entry record. Ends the program (ShutDown) when a score or
// worked-grid record cannot be brought up to date after the contact is in
// the log; the next start rebuilds them from the log. A server lost on
// the way ends nothing: the next try puts the counts right from the log
// first, and finds the contact there if it was stored.
LogOutcome LogContact(Program& p);

// Key buffers of the log file's two keys for a contact.

// The seven band codes A..F still open in a square, blank where worked.
std::string NeedsText(int16_t mask);

}  // namespace kelvor
