#include "contest/core/records.h"

#include <cstring>

namespace kelvor {

std::string TrimRight(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string LogKey0(const QsoRecord& q) {
  return GetText(q.stationGrid) + q.band + GetText(q.grid) + GetText(q.call);
}

std::string LogKey1(const QsoRecord& q) {
  return GetText(q.stationGrid) + GetText(q.call) + q.band + GetText(q.grid);
}

int BandIndex(char code) {
  const char* p = code ? std::strchr(kBandCodes, code) : nullptr;
  return p ? int(p - kBandCodes) : -1;
}

std::string BandText(int index) {
  if (index < 0 || index > 12) return std::string(8, ' ');
  return std::string(kBandLabels + 10 * index + 2, 8);
}

}  // namespace kelvor
