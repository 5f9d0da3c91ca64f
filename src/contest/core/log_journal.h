// The log text file read back as a journal: each line a contact with ADD
// (it went into the log) or DEL (it left the log: deleted, or the old form
// of a correction, whose new form follows at once with ADD). The contacts
// the journal implies are its ADD lines less its DEL lines, each DEL
// taking back the latest earlier ADD of the same contact.
#pragma once
#include <string>
#include <vector>

#include "contest/core/contest_files.h"
#include "contest/core/records.h"

namespace kelvor {

// The contact of a log line (without its CR LF) and what the line says of
// it; false when the line is not one the logging writes (a NUL byte, a
// hand-edited column, a date that does not exist).
bool ParseLogLine(const std::string& line, QsoRecord& q, LineKind& kind);
// The same, with what follows the contact's 46 characters (its exact mode
// and details, as the details file holds them) and whether its details
// read; a line whose details do not read still gives its contact.
bool ParseLogLine(const std::string& line, QsoRecord& q, LineKind& kind, std::string& tail,
                  bool& detailsRead);
bool ParseLogLine(const std::string& line, QsoRecord& q);  // ADD lines only

// The bytes of a log text file as lines without their CR LF; `torn` when
// the last one has no end (a run that ended while writing it). A last line
// cut off after its CR is whole but for its end and is among the lines;
// any other is not, and `cutOff` gets what there is of it.
std::vector<std::string> SplitLogText(const std::string& text, bool* torn = nullptr,
                                      std::string* cutOff = nullptr);

struct JournalLine {
  size_t index;  // in the lines read, from 0 (the line number less 1)
  LineKind kind;
  QsoRecord contact;
  std::string text;  // the contact's ADD line, the same for its DEL line
  std::string tail;  // what follows its 46 characters: exact mode, details
};

struct Journal {
  std::vector<JournalLine> lines;  // the lines that read as contacts, in order
  std::vector<size_t> unreadable;  // indexes of the lines that do not
  std::vector<size_t> badDetails;  // indexes of contacts' lines whose details do not read
  // Indexes of ADD lines of a contact that stands already (a line copied
  // twice): one contact, so left out of `lines`.
  std::vector<size_t> repeated;
  std::vector<size_t> implied;     // positions in `lines` of the ADD lines still standing
  std::vector<size_t> unmatched;   // positions in `lines` of DEL lines with no ADD before
};

// Calls are read upper case, as the logging stores them: a line typed by
// hand in lower case is the same contact.
Journal ReadJournal(const std::vector<std::string>& lines);

// A change the journal holds and the log does not: a correction or a
// deletion whose lines were written before a run that ended (or a log
// change that failed) could make it. The log still holds `old`; a
// correction's new form is `now`.
struct UnfinishedChange {
  QsoRecord old{};
  bool correction = false;
  QsoRecord now{};
  std::string nowTail;  // what the new form's line carries after its contact
};

// The journal held against the contacts of the log.
struct JournalAgainstLog {
  std::vector<QsoRecord> withoutLine;      // in the log, not implied: their lines are missing
  std::vector<size_t> lost;                // positions in Journal::lines implied but not in the log
  std::vector<UnfinishedChange> unfinished;
  bool InStep() const { return withoutLine.empty() && lost.empty() && unfinished.empty(); }
};

// `torn`: the text's last line was cut off: a DEL line right before it
// belongs to a change whose writing was cut short, which never reached
// the log and so is not unfinished.
JournalAgainstLog CompareJournal(const Journal& journal, const std::vector<QsoRecord>& log,
                                 bool torn);

}  // namespace kelvor
