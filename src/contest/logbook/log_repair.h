// The score and worked-grid files are derived from the log file, and the
// log text file has a line for each of its contacts: a run that ended
// between the steps of a change leaves them behind. Here they are compared
// with the log and put right.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/derived_counts.h"
#include "contest/core/logbook_context.h"

namespace kelvor {

// Counts every contact of the log file by the counting rule. Returns the
// first storage status other than end of file (0 when the whole log was
// read).
[[nodiscard]] int16_t CountLog(LogbookContext& book, DerivedCounts& out);

struct LogFindings {
  bool counts = false;  // score or worked-grid records differ from the log
  bool lines = false;   // the log text lacks lines of contacts in the log
  bool torn = false;    // the log text file's last line has no end
  int added = 0;        // lines written
  // Corrections and deletions the log text holds that the log did not
  // get (a run ended between writing the lines and changing the log).
  int unfinished = 0;
  // Contacts the log text implies that the log lacks (other than the
  // unfinished changes): the log lost them. Never mended here.
  int lost = 0;
  // Lines (indexes from 0) whose contacts read but whose details do not:
  // the contacts stand without them; the start-up names the lines.
  std::vector<size_t> badDetails;
  // Line numbers (from 1) of the log text's lines that read as no contact,
  // and of ADD lines repeating a contact that stands: left out, to be told.
  std::vector<size_t> unreadable, repeated;
  bool Any() const {
    return counts || lines || torn || unfinished > 0 || lost > 0 || !badDetails.empty();
  }
};

// Compares the log with the contacts the log text implies (its ADD lines
// less its DEL lines) and with the counts; with `mend`, puts right what
// differs: it makes the unfinished changes, recounts, ends a cut-off last
// line and writes the lines the text lacks. A log that lost contacts is
// only reported. The caller holds the ALL record's lock when it mends. A
// local log text file that cannot be read or written gives
// status::kLogTextFailed (contest/core/log_text.h).
[[nodiscard]] int16_t CompareWithLog(LogbookContext& book, bool mend, LogFindings& found);

// Writes the score and worked-grid records the log implies where they
// differ (the log text is not looked at). 0 or the failing status.
[[nodiscard]] int16_t RecountFromLog(LogbookContext& book);

// A contest's log and its text as they are, before anything is written
// (a contest about to be copied elsewhere): the log file alone is opened,
// the text read first as CompareWithLog reads it.
struct LogAndText {
  std::vector<QsoRecord> log;      // in key 0 order; none when there is no log file
  std::vector<std::string> lines;  // the text's complete lines
  int lost = 0;                    // contacts the text implies that the log lacks
  bool logOpened = false;          // a failure came after the log file opened
};
// 0, or the status that stopped it: of the log file's open or read, or
// status::kLogTextFailed for the local text.
[[nodiscard]] int16_t LookAtLogAndText(LogbookContext& book, LogAndText& out);

// The ALL record's lock, waited for: a workstation that changes the log
// holds it from before the change until it is counted, so with it held the
// log and the counts of every other workstation are in step. Without
// `create`, a contest without an ALL record gets none (status 4). On a
// server the lock is a transaction's, which UnlockAllRecord commits (0 or
// the commit's status): what was mended under it goes in at once or not.
[[nodiscard]] int16_t LockAllRecord(LogbookContext& book, bool create = true);
[[nodiscard]] int16_t UnlockAllRecord(LogbookContext& book);

// The check of a start: a first look without the lock (all is usually in
// step), then, if something differs (perhaps only a contact another
// workstation is just logging), a look again under the lock that puts
// right what still differs. 84 when another workstation is still counting
// (a later start looks again).
[[nodiscard]] int16_t CheckAndMend(LogbookContext& book, LogFindings& found);

// The first look of a start, before anything of the contest is written:
// CompareWithLog without the lock and without mending, the service's
// blocks closed again. When it finds everything in step the start's
// CheckAndMend has nothing to do (LogbookFiles::inStepAtStart).
[[nodiscard]] int16_t FirstLook(LogbookContext& book, LogFindings& found);

// Puts the counts and lines right under the ALL lock without a word, after
// a change that broke off. 0, or the status that stopped it.
[[nodiscard]] int16_t RepairScoreFiles(LogbookContext& book);

}  // namespace kelvor
