#include "contest/logbook/restore_log.h"

#include "contest/core/wrappers.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/log_steps.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

int16_t RestoreContacts(Program& p, const std::vector<QsoRecord>& in, RestoreTally& tally,
                        const std::vector<QsoRecord>& out) {
  int16_t status = CreateLogbookFiles(p);
  for (size_t i = 0; i < out.size() && status == status::kOk; ++i) {
    QsoRecord found{};
    status = FindContact(p, out[i], found);
    if (status == status::kOk) status = DeleteLogRecord(p);
    if (status == status::kOk) ++tally.removed;
  }
  for (size_t i = 0; i < in.size() && status == status::kOk; ++i) {
    std::string key = LogKey0(in[i]);
    int16_t length = sizeof(QsoRecord);
    p.logbook.log.record = in[i];
    status = KeyOp(p.records, p.logbook.log, op::kInsert, length, key, 0);
    if (status == status::kOk) ++tally.inserted;
    if (status == status::kDuplicateKey) {
      tally.repeated.push_back(i);
      status = status::kOk;
    }
  }
  return status == status::kOk ? RecountFromLog(p) : status;
}

}  // namespace kelvor
