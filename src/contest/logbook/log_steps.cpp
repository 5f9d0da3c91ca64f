/*
 * Single-record steps on the log file, and the reports made from their status. A change starts
 * with ReadyToChange; when a later step fails with the change perhaps half made, BrokeOff sets a
 * flag that makes the next ReadyToChange repair first. The record steps share the buffer
 * book.files.log.record, so each read or write replaces what the one before left there.
 */
#include "contest/logbook/log_steps.h"

#include "contest/core/wrappers.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

bool ServerLost(const LogbookContext& book, int16_t status) {
  return status == status::kNotLoaded && book.records.Server() != nullptr;
}

LogReport NotDone(const LogbookContext& book, int16_t status) {
  LogReport r;
  r.outcome = status == status::kRecordLocked ? LogOutcome::kHeld : LogOutcome::kFailed;
  r.status = status;
  r.serverLost = ServerLost(book, status);
  return r;
}

LogReport BrokeOff(LogbookContext& book, int16_t status) {
  book.files.brokeOff = true;
  LogReport r = NotDone(book, status);
  // NotDone reports a locked record as held; here part of the change may already stand, so it
  // counts as failed.
  r.outcome = LogOutcome::kFailed;
  r.countsLost = !r.serverLost;
  return r;
}

int16_t ReadyToChange(LogbookContext& book) {
  int16_t status = OpenLogbookFiles(book);
  if (status != status::kOk || !book.files.brokeOff) return status;
  status = RepairScoreFiles(book);
  // The flag stays set when the repair fails, so the next change tries it again.
  if (status == status::kOk) book.files.brokeOff = false;
  return status;
}

int16_t FindContact(LogbookContext& book, const QsoRecord& q, QsoRecord& found) {
  std::string key = LogKey0(q);
  int16_t length = sizeof(QsoRecord);
  const int16_t status = RecordOp(book.records, book.files.log, op::kGetEqual, length, key, 0, 0);
  if (status == status::kOk) found = book.files.log.record;
  return status;
}

int16_t InsertLogRecord(LogbookContext& book, const QsoRecord& q) {
  std::string key = LogKey0(q);
  int16_t length = sizeof(QsoRecord);
  book.files.log.record = q;
  return KeyOp(book.records, book.files.log, op::kInsert, length, key, 0);
}

int16_t ReplaceLogRecord(LogbookContext& book, const QsoRecord& now) {
  std::string key = LogKey0(now);
  int16_t length = sizeof(QsoRecord);
  book.files.log.record = now;
  return KeyOp(book.records, book.files.log, op::kReplace, length, key, 0);
}

// Takes no key: it deletes the record the file stands on, so FindContact must come just before.
int16_t DeleteLogRecord(LogbookContext& book) {
  int16_t length = sizeof(QsoRecord);
  return DeleteRecord(book.records, book.files.log, length, 0);
}

// A contact still in the log counts for its own square, so a deletion has to come before this
// question.
bool SquareStillWorked(LogbookContext& book, const QsoRecord& q) {
  // Key 0 begins with station grid, band and grid: the square's contacts
  // on the band stand together.
  constexpr size_t kSquare = 4 + 1 + 4;
  const std::string key = LogKey0(q);
  // Nine characters of the key, then blanks, which sort before letters and digits: the read starts
  // at the square's first contact.
  std::string from = key.substr(0, kSquare) + std::string(key.size() - kSquare, ' ');
  int16_t length = sizeof(QsoRecord);
  const int16_t status =
      RecordOp(book.records, book.files.log, op::kGetGreaterOrEqual, length, from, 0, 0);
  // With none left, the read may land on the next square's contact, hence the comparison.
  return status == status::kOk &&
         LogKey0(book.files.log.record).compare(0, kSquare, key, 0, kSquare) == 0;
}

LogReport Done(LogbookContext& book, LogReport r) {
  r.outcome = LogOutcome::kLogged;
  if (book.copyLine)
    for (const std::string& line : r.lines) book.copyLine(line);
  return r;
}

}  // namespace kelvor
