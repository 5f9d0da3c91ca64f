#include "contest/logbook/log_steps.h"

#include <cstring>

#include "contest/core/wrappers.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

bool ServerLost(Program& p, int16_t status) {
  return status == status::kNotLoaded && p.records.Server() != nullptr;
}

LogReport NotDone(Program& p, int16_t status) {
  LogReport r;
  r.outcome = status == status::kRecordLocked ? LogOutcome::kHeld : LogOutcome::kFailed;
  r.status = status;
  r.serverLost = ServerLost(p, status);
  return r;
}

LogReport BrokeOff(Program& p, int16_t status) {
  p.logbook.brokeOff = true;
  LogReport r = NotDone(p, status);
  r.outcome = LogOutcome::kFailed;
  r.countsLost = !r.serverLost;
  return r;
}

int16_t ReadyToChange(Program& p) {
  int16_t status = OpenLogbookFiles(p);
  if (status != status::kOk || !p.logbook.brokeOff) return status;
  status = RepairScoreFiles(p);
  if (status == status::kOk) p.logbook.brokeOff = false;
  return status;
}

int16_t FindContact(Program& p, const QsoRecord& q, QsoRecord& found) {
  std::string key = LogKey0(q);
  int16_t length = sizeof(QsoRecord), status = 0;
  status = RecordOp(p, p.logbook.log, op::kGetEqual, length, key, 0, 0);
  if (status == status::kOk) found = p.logbook.log.record;
  return status;
}

int16_t ReplaceLogRecord(Program& p, const QsoRecord& now) {
  std::string key = LogKey0(now);
  int16_t length = sizeof(QsoRecord), status = 0;
  p.logbook.log.record = now;
  status = KeyOp(p.records, p.logbook.log, op::kReplace, length, key, 0);
  return status;
}

int16_t DeleteLogRecord(Program& p) {
  int16_t length = sizeof(QsoRecord), status = 0;
  status = DeleteRecord(p.records, p.logbook.log, length, 0);
  return status;
}

bool SquareStillWorked(Program& p, const QsoRecord& q) {
  // Key 0 begins with station grid, band and grid: the square's contacts
  // on the band stand together.
  constexpr size_t kSquare = 4 + 1 + 4;
  const std::string key = LogKey0(q);
  std::string from = key.substr(0, kSquare) + std::string(key.size() - kSquare, ' ');
  int16_t length = sizeof(QsoRecord), status = 0;
  status = RecordOp(p, p.logbook.log, op::kGetGreaterOrEqual, length, from, 0, 0);
  return status == status::kOk && LogKey0(p.logbook.log.record).compare(0, kSquare, key, 0, kSquare) == 0;
}

LogReport Done(Program& p, LogReport r) {
  r.outcome = LogOutcome::kLogged;
  if (p.hooks.copyLine)
    for (const std::string& line : r.lines) p.hooks.copyLine(p, line);
  return r;
}

}  // namespace kelvor
