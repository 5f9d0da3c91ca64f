/*
 * Builds the log's keys and trims text fields.
 */
#include "contest/core/records.h"

namespace kelvor {

std::string TrimRight(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// GetText keeps the blanks, so the parts stay at fixed offsets: 4 + 1 + 4 + 10 = 19 bytes.
std::string LogKey0(const QsoRecord& q) {
  return GetText(q.stationGrid) + q.band + GetText(q.grid) + GetText(q.call);
}

std::string LogKey1(const QsoRecord& q) {
  return GetText(q.stationGrid) + GetText(q.call) + q.band + GetText(q.grid);
}

}  // namespace kelvor
