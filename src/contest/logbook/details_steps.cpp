/*
 * Keeps the details of logged contacts as rows of a keyed file, each found by its contact's log
 * key 0. A row holds the tail of the contact's log line as text; DetailsOf gets the fields back by
 * putting the tail behind the formatted line and splitting the whole. The steps share the one
 * block in book.files.details, so the order of calls matters: MoveDetails works on the row that an
 * earlier read left current.
 */
#include "contest/logbook/details_steps.h"

#include <map>
#include <set>

#include "contest/core/contest_files.h"
#include "contest/core/log_text.h"
#include "contest/core/modes.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

namespace {

int16_t Length() { return int16_t(sizeof(DetailsRecord)); }

// No row stands under `q`'s key (a row a run left behind would take the
// moved row's place): the block stays where it was.
bool FreeKey(LogbookContext& book, const QsoRecord& q) {
  // The lookup uses the shared block, so position and record are put back after it: MoveDetails
  // still has to replace the old row.
  const PositionInfo position = book.files.details.position;
  const DetailsRecord record = book.files.details.record;
  std::string key = LogKey0(q);
  int16_t length = Length();
  const int16_t st = RecordOp(book.records, book.files.details, op::kGetEqual, length, key, 0, 0);
  book.files.details.position = position;
  book.files.details.record = record;
  // Another error also counts as not free, which sends MoveDetails by way of delete and put.
  return st == status::kKeyNotFound;
}

}  // namespace

int16_t ReadDetailsText(LogbookContext& book, const QsoRecord& q, std::string& text) {
  text.clear();
  // The service's blocks, opened the first time they are needed.
  if (const int16_t opened = OpenLogbookFiles(book); opened != status::kOk) return opened;
  std::string key = LogKey0(q);
  int16_t length = Length();
  const int16_t st = RecordOp(book.records, book.files.details, op::kGetEqual, length, key, 0, 0);
  // A contact without a row is no failure: the text stays empty.
  if (st == status::kKeyNotFound) return status::kOk;
  if (st != status::kOk) return st;
  text = GetTrimmed(book.files.details.record.text);
  return status::kOk;
}

ContactDetails DetailsOf(const LogbookContext& book, const QsoRecord& q, const std::string& text) {
  ContactDetails d;
  if (text.empty()) {
    d.exact = LoggedDigitalMode(book, q);
    return d;
  }
  std::string contact;
  bool detailsRead = false;
  // Text that does not split into details gives default ones, not half-filled ones.
  if (!SplitDetailedLine(FormatLogLine(q) + text, contact, d, detailsRead) || !detailsRead) d = {};
  return d;
}

int16_t ReadDetails(LogbookContext& book, const QsoRecord& q, ContactDetails& d) {
  std::string text;
  const int16_t st = ReadDetailsText(book, q, text);
  d = st == status::kOk ? DetailsOf(book, q, text) : ContactDetails{};
  return st;
}

// Makes the row of q hold the text, whatever stood there before. Empty text means no row, so an
// existing one is deleted; a row that already holds the text is not written again.
int16_t PutDetailsText(LogbookContext& book, const QsoRecord& q, const std::string& text) {
  std::string key = LogKey0(q);
  int16_t length = Length();
  int16_t st = RecordOp(book.records, book.files.details, op::kGetEqual, length, key, 0, 0);
  const bool there = st == status::kOk;
  if (!there && st != status::kKeyNotFound) return st;
  if (text.empty()) {
    if (!there) return status::kOk;
    length = Length();
    return DeleteRecord(book.records, book.files.details, length, 0);
  }
  if (there && GetTrimmed(book.files.details.record.text) == text) return status::kOk;
  DetailsRecord& r = book.files.details.record;
  SetText(r.key, key);
  SetText(r.text, text);
  length = Length();
  // The read was given key to write to, so it is built again for the write.
  key = LogKey0(q);
  return KeyOp(book.records, book.files.details, there ? op::kReplace : op::kInsert, length, key,
               0);
}

// When oldText is not empty, the old contact's row must be current in the shared block, as
// ReadDetailsText leaves it, because the replace and the delete act on it without looking it up.
// With text on both sides and the new key free, the row changes in place; otherwise it is deleted
// and the new text, if any, is written under its own key.
int16_t MoveDetails(LogbookContext& book, const QsoRecord& old, const std::string& oldText,
                    const QsoRecord* now, const std::string& nowText) {
  const bool sameKey = now && LogKey0(*now) == LogKey0(old);
  if (sameKey && oldText == nowText) return status::kOk;
  int16_t length = Length();
  if (now && !oldText.empty() && !nowText.empty() &&
      (sameKey || FreeKey(book, *now))) {
    // The row itself changes, its key too: one write.
    DetailsRecord& r = book.files.details.record;
    SetText(r.key, LogKey0(*now));
    SetText(r.text, nowText);
    std::string key = LogKey0(*now);
    return KeyOp(book.records, book.files.details, op::kReplace, length, key, 0);
  }
  if (!oldText.empty()) {
    const int16_t st = DeleteRecord(book.records, book.files.details, length, 0);
    if (st != status::kOk) return st;
  }
  if (!now || nowText.empty()) return status::kOk;
  // With the same key this point is reached only when oldText was empty, so a plain insert will
  // do; another key may hold a row left behind, which PutDetailsText overwrites.
  return sameKey ? InsertDetailsText(book, *now, nowText) : PutDetailsText(book, *now, nowText);
}

int16_t InsertDetailsText(LogbookContext& book, const QsoRecord& q, const std::string& text) {
  if (const int16_t opened = OpenLogbookFiles(book); opened != status::kOk) return opened;
  DetailsRecord& r = book.files.details.record;
  std::string key = LogKey0(q);
  SetText(r.key, key);
  SetText(r.text, text);
  int16_t length = Length();
  return KeyOp(book.records, book.files.details, op::kInsert, length, key, 0);
}

// Brings the rows into line with the journal: those without a standing contact go, then each
// standing contact gets its line's tail. It stops at the first failure, and a repeat rewrites only
// the rows that still differ.
int16_t RestoreDetails(LogbookContext& book, const Journal& journal) {
  std::map<std::string, const JournalLine*> standing;  // by log key 0
  // Where two implied lines share a key, the later one in the list stands.
  for (size_t at : journal.implied) standing[LogKey0(journal.lines[at].contact)] = &journal.lines[at];
  std::set<std::string> gone;  // rows of contacts the journal does not hold
  std::string key(19, ' ');
  for (int16_t operation = op::kGetFirst;; operation = op::kGetNext) {
    int16_t length = Length();
    const int16_t st = RecordOp(book.records, book.files.details, operation, length, key, 0, 0);
    if (st == status::kEndOfFile) break;
    if (st != status::kOk) return st;
    const std::string row = GetText(book.files.details.record.key);
    // The keys are only gathered here and deleted after the walk, so that no delete disturbs the
    // position kGetNext goes on from.
    if (!standing.count(row)) gone.insert(row);
  }
  for (std::string row : gone) {
    int16_t length = Length();
    int16_t st = RecordOp(book.records, book.files.details, op::kGetEqual, length, row, 0, 0);
    if (st == status::kOk) {
      length = Length();
      st = DeleteRecord(book.records, book.files.details, length, 0);
    }
    if (st != status::kOk) return st;
  }
  for (const auto& [row, line] : standing)
    if (const int16_t st = PutDetailsText(book, line->contact, line->tail); st != status::kOk)
      return st;
  return status::kOk;
}

}  // namespace kelvor
