/*
 * Passes each read to the log file's Get, status unchanged.
 */
#include "contest/core/log_reads.h"

namespace kelvor {

int16_t ReadLog(Program& p, int16_t operation, std::string& key, int16_t keyNumber) {
  return p.files.logFile.Get(p, operation, key, keyNumber);
}

}  // namespace kelvor
