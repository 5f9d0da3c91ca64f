/*
 * Fills or corrects a log from lists of contacts. Both ways write the bare log records first and
 * leave the counting to one pass over the whole log afterwards, so the counts are not right until
 * the last steps have run. A status other than 0 ends the work where it stands, and what was
 * already written is not taken back here.
 */
#include "contest/logbook/restore_log.h"

#include "contest/core/contest_files.h"
#include "contest/core/log_text.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/log_lines.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/log_steps.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

int16_t RestoreContacts(LogbookContext& book, const std::vector<QsoRecord>& in, RestoreTally& tally,
                        const std::vector<QsoRecord>& out, const std::vector<QsoRecord>& leftOut) {
  int16_t status = CreateLogbookFiles(book);
  for (size_t i = 0; i < out.size() && status == status::kOk; ++i) {
    QsoRecord found{};
    // FindContact puts the log's block on the record that DeleteLogRecord then deletes. A contact
    // the log lacks gives 4 and stops the restore.
    status = FindContact(book, out[i], found);
    if (status == status::kOk) status = DeleteLogRecord(book);
    if (status == status::kOk) ++tally.removed;
  }
  // Insertions follow the removals, so a contact in `in` can take a key that one in `out` has just
  // freed.
  for (size_t i = 0; i < in.size() && status == status::kOk; ++i) {
    status = InsertLogRecord(book, in[i]);
    if (status == status::kOk) ++tally.inserted;
    // A key already in the log is noted by its index, and the status is set back to 0, or the loop
    // condition would end the run.
    if (status == status::kDuplicateKey) {
      tally.repeated.push_back(i);
      status = status::kOk;
    }
  }
  if (status != status::kOk) return status;
  std::vector<std::string> taken;
  for (const QsoRecord& q : leftOut) taken.push_back(FormatLogLine(q, LineKind::kDelete));
  if (!book.records.Server() && !book.text.IsOpen() &&
      !book.text.Open(book.ContestPath(".DT5"), "ab"))
    return status::kLogTextFailed;
  status = AppendLogText(book, taken);
  LogFindings found;
  if (status == status::kOk) status = CompareWithLog(book, true, found);
  tally.linesAdded = found.added;
  return status;
}

CopiedLog CopyLog(LogbookContext& book, const std::vector<QsoRecord>& contacts,
                  const std::vector<std::string>& lines) {
  CopiedLog copied;
  auto stopped = [&](CopiedLog::Step step, int16_t status) {
    copied.stop = status == status::kOk ? CopiedLog::Step::kNone : step;
    copied.status = status;
    return status != status::kOk;
  };
  if (stopped(CopiedLog::Step::kOpen, OpenLogbookFiles(book))) return copied;
  for (const QsoRecord& q : contacts) {
    // Here a duplicate key stops the copy, unlike in RestoreContacts.
    if (stopped(CopiedLog::Step::kContacts, InsertLogRecord(book, q))) return copied;
    ++copied.contacts;
  }
  if (stopped(CopiedLog::Step::kCounts, RecountFromLog(book))) return copied;
  for (const std::string& line : lines) {
    if (stopped(CopiedLog::Step::kLines, AppendLogText(book, line))) return copied;
    ++copied.lines;
  }
  stopped(CopiedLog::Step::kDetails, RestoreDetails(book, ReadJournal(lines)));
  return copied;
}

}  // namespace kelvor
