/*
 * Handles contacts logged while the server was out of reach: ReadWaitingContacts loads their
 * journal at the start, and SendWaitingContacts hands them over once the server answers. Both
 * share p.logbook.waiting and leave their result in p.form.keyBarNote. A failure of the journal
 * itself goes to Fail, while other statuses leave the contacts waiting.
 */
#include "app/waiting_contacts.h"

#include "contest/core/contest_files.h"
#include "contest/core/program_exit.h"
#include "contest/logbook/waiting_journal.h"
#include "screens/review/main_screen.h"

namespace kelvor {

namespace {

void FailOnJournal(Program& p, int16_t status) {
  if (status == status::kWaitingJournalFailed)
    Fail(error::kLogText, "waiting journal", p.ContestPath(".WAIT"));
}

// Cuts the five characters at column 37 out of the formatted log line, so it depends on the layout
// of FormatLogLine; a line shorter than 37 would make substr throw.
std::string Minute(const QsoRecord& q) { return FormatLogLine(q).substr(37, 5); }

// What came of a catch-up, for row 24 (80 characters at most).
std::string SentNote(const Program& p, const std::vector<SentContact>& sent, size_t left) {
  size_t there = 0, duplicates = 0;
  const SentContact* duplicate = nullptr;
  for (const SentContact& s : sent) {
    there += s.as == SentAs::kWasThere;
    if (s.as == SentAs::kDuplicate) {
      ++duplicates;
      duplicate = &s;
    }
  }
  const std::string kept = p.logbook.contestName + ".KEPT";
  // Duplicates take the whole note, and the counts of the rest are then left out. Without any, 3
  // sent, 1 already there and 2 left give "Server back: 3 waiting logged, 1 of them found in
  // already, 2 still waiting."
  if (duplicates == 1) {
    const QsoRecord& q = duplicate->waited.contact;
    return GetTrimmed(q.call) + " " + Minute(q) + " not counted: logged " +
           Minute(duplicate->other) + " by another workstation; see " + kept + ".";
  }
  if (duplicates > 1)
    return std::to_string(duplicates) + " contacts made apart not counted: duplicates, kept in " +
           kept + ".";
  std::string note = "Server back: " + std::to_string(sent.size()) + " waiting logged";
  if (there > 0) note += ", " + std::to_string(there) + " of them found in already";
  if (left > 0) note += ", " + std::to_string(left) + " still waiting";
  return note + ".";
}

}  // namespace

void ReadWaitingContacts(Program& p) {
  if (!p.files.records.Server()) return;
  WaitingDamage damage;
  FailOnJournal(p, ReadWaitingJournal(p.logbook, damage));
  if (damage.texts.empty()) return;
  // A torn entry is named by number and hides the count of damaged ones.
  const std::string which = !damage.torn.empty()
                                ? "entry " + std::to_string(damage.torn.front()) + " is torn"
                                : std::to_string(damage.damaged.size()) + " entries do not read";
  p.form.keyBarNote = p.logbook.contestName + ".WAIT: " + which + " (not sent; kept in " +
                      p.logbook.contestName + ".KEPT).";
}

void SendWaitingContacts(Program& p) {
  if (p.logbook.waiting.empty()) return;
  std::vector<SentContact> sent;
  const int16_t status = SendWaiting(p.logbook, sent);
  FailOnJournal(p, status);
  // A server lost again, or a record held: the rest waits for the next
  // news.
  if (!sent.empty()) p.form.keyBarNote = SentNote(p, sent, p.logbook.waiting.size());
  // Called whatever the status, so a send that did not end in kNotLoaded passes false.
  MarkServerLost(p, status == status::kNotLoaded);
}

}  // namespace kelvor
