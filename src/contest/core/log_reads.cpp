#include "contest/core/log_reads.h"

#include "contest/core/wrappers.h"

namespace kelvor {

int16_t ReadLog(Program& p, int16_t operation, std::string& key, int16_t keyNumber) {
  int16_t length = sizeof(QsoRecord);
  int16_t status = 0;
  status = RecordOp(p, p.logFile, operation, length, key, keyNumber, 0);
  return status;
}

}  // namespace kelvor
