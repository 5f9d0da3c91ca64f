// The logging screen's side of logging a contact: the contest-log service
// does the work, this shows what came of it.
#pragma once
#include <string>

#include "contest/core/contact_details.h"
#include "contest/core/program.h"

namespace kelvor {

enum class EntryOutcome {
  kLogged,     // stored and counted: a new entry starts
  kDuplicate,  // already in the log: the entry is discarded
  kKept,       // refused by the storage: nothing written, the entry stays
  kWaiting,    // the server is away: kept on this workstation for it, a new entry starts
};

// Logs the entry and shows the outcome: the score table, the map for a
// new square, the needs line, or the message. Ends the program (ShutDown)
// when a count could not be stored after the contact went into the log;
// the next start recounts from the log. With the server away the contact
// waits on this workstation (contest/logbook/waiting_journal.h), and so
// do the next ones until those before them have gone in.
EntryOutcome LogEntry(Program& p, const QsoRecord& entry, const ContactDetails& details = {});

// The seven band codes A..F still open in a square, blank where worked.
std::string NeedsText(int16_t mask);

}  // namespace kelvor
