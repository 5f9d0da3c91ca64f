#include "core/derived_counts.h"

namespace kelvor {

namespace {

using Counters = std::array<BandCounter, 13>;
using Masks = std::array<int16_t, 100>;

const char* const kAllKey = "0000";

int16_t Increment(int16_t v) { return int16_t(v + 1); }

}  // namespace

void CountContact(DerivedCounts& out, const QsoRecord& q) {
  const int b = BandIndex(q.band);
  if (b < 0) return;  // not a contact the logging could have counted
  const std::string station = GetText(q.stationGrid);
  Counters& s = out.scores[station];
  Counters& all = out.scores[kAllKey];
  s[size_t(b)].qsos = Increment(s[size_t(b)].qsos);
  all[size_t(b)].qsos = Increment(all[size_t(b)].qsos);
  ++out.contacts;
  const char d1 = q.grid[2], d2 = q.grid[3];
  if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') return;
  Masks& m = out.masks[station + std::string(q.grid, 2)];
  const int n = (d1 - '0') * 10 + (d2 - '0');
  const int16_t bit = int16_t(1 << b);
  if (m[size_t(n)] & bit) return;
  m[size_t(n)] = int16_t(m[size_t(n)] | bit);
  s[size_t(b)].grids = Increment(s[size_t(b)].grids);
  all[size_t(b)].grids = Increment(all[size_t(b)].grids);
}

}  // namespace kelvor
