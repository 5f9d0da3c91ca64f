// The waiting journal (NAME.WAIT, beside the workstation's other local
// files): contacts confirmed while the server could not be reached, each
// on the disk before the form goes on, sent to the server in order when it
// is back. A text file of entries, one a line, each ending in its own
// checksum:
//
//   W <the contact's log line, with its details> #1a2b3c4d
//   D #5e6f7a8b
//
// W keeps a contact; D says the oldest kept one is done with (it went in,
// the server had it already, or it was set aside as a duplicate). A last
// entry that a run ended in the middle of writing reads as torn, and one
// whose checksum does not match as damaged: both are named, never taken.
//
// A contact is known on the server by its workstation (in its details)
// and its record: the log's key 0 holds one contact per key, so a contact
// of the same key, record and workstation is this one, logged by a try
// that was cut off after its commit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/logbook_context.h"

namespace kelvor {

namespace status {
// This program's own status: the waiting journal could not be read or
// written (the error trap, as for every text file).
constexpr int16_t kWaitingJournalFailed = -62;
}  // namespace status

// What a start found in the journal besides the waiting contacts: the
// entries (numbered from 1) that did not read, and their text. They are
// copied to the kept file (NAME.KEPT) and left out of the journal.
struct WaitingDamage {
  std::vector<size_t> torn;  // the last entry, cut off while it was written
  std::vector<size_t> damaged;
  std::vector<std::string> texts;
};

// Reads the journal into book.waiting (none when it is missing). 0, or
// kWaitingJournalFailed when it cannot be read or put right.
[[nodiscard]] int16_t ReadWaitingJournal(LogbookContext& book, WaitingDamage& damage);

// Keeps a contact in the journal, written and synced: 0; 5 when a contact
// waiting already has its key (`same` gets it); kWaitingJournalFailed.
[[nodiscard]] int16_t KeepWaiting(LogbookContext& book, const QsoRecord& q,
                                  const ContactDetails& details, QsoRecord& same);

enum class SentAs {
  kLogged,     // went in now and was counted
  kWasThere,   // the server had it already (a try cut off after its commit)
  kDuplicate,  // another workstation logged its key meanwhile: not counted
};

struct SentContact {
  WaitingContact waited;
  SentAs as = SentAs::kLogged;
  bool newSquare = false;
  // kDuplicate: the contact the log holds under its key, and who logged it.
  QsoRecord other{};
  std::string otherWorkstation;
};

// Sends the waiting contacts in order through LogContact, each once, and
// marks each done in the journal; a duplicate goes to NAME.KEPT with a
// note naming both contacts. Stops at the first that cannot go in (the
// server lost again, a record held): it waits on. 0, or that status.
[[nodiscard]] int16_t SendWaiting(LogbookContext& book, std::vector<SentContact>& sent);

// The kept file's line for a contact set aside, with why.
std::string KeptLine(const WaitingContact& w, const std::string& why);

}  // namespace kelvor
