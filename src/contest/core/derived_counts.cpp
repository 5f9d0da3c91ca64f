/*
 * Keeps QSO counts, multipliers and square masks in step as contacts are added or taken out. A
 * mask bit records that a square was worked on a band, and the multiplier counts move only when
 * that bit changes. The recount overload picks the counters and masks from its maps and hands them
 * to the same rule.
 */
#include "contest/core/derived_counts.h"

namespace kelvor {

namespace {

int16_t Add(int16_t v, int d) { return int16_t(v + d); }

}  // namespace

int SquareNumber(const QsoRecord& q) {
  const char d1 = q.grid[2], d2 = q.grid[3];
  if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') return -1;
  // Grid digits '3' and '7' give 37.
  return (d1 - '0') * 10 + (d2 - '0');
}

std::string WorkedGridKey(const QsoRecord& q) {
  return GetText(q.stationGrid) + std::string(q.grid, 2);
}

bool CountContact(BandCounters& station, BandCounters& all, SquareMasks& masks,
                  const QsoRecord& q) {
  const int b = BandIndex(q.band);
  if (b < 0) return false;
  station[size_t(b)].qsos = Add(station[size_t(b)].qsos, 1);
  all[size_t(b)].qsos = Add(all[size_t(b)].qsos, 1);
  const int n = SquareNumber(q);
  if (n < 0) return false;
  // Band index 2 gives bit 4; a square worked on bands 0 and 2 holds 5.
  const int16_t bit = int16_t(1 << b);
  if (masks[size_t(n)] & bit) return false;
  masks[size_t(n)] = int16_t(masks[size_t(n)] | bit);
  station[size_t(b)].grids = Add(station[size_t(b)].grids, 1);
  all[size_t(b)].grids = Add(all[size_t(b)].grids, 1);
  return true;
}

void UncountContact(BandCounters& station, BandCounters& all, SquareMasks& masks,
                    const QsoRecord& q, bool stillWorked) {
  const int b = BandIndex(q.band);
  if (b < 0) return;
  station[size_t(b)].qsos = Add(station[size_t(b)].qsos, -1);
  all[size_t(b)].qsos = Add(all[size_t(b)].qsos, -1);
  const int n = SquareNumber(q);
  const int16_t bit = int16_t(1 << b);
  // The test for n < 0 must stay first, as it guards the array index. A clear bit means no
  // multiplier to take back.
  if (n < 0 || stillWorked || !(masks[size_t(n)] & bit)) return;
  masks[size_t(n)] = int16_t(masks[size_t(n)] & ~bit);
  station[size_t(b)].grids = Add(station[size_t(b)].grids, -1);
  all[size_t(b)].grids = Add(all[size_t(b)].grids, -1);
}

void CountContact(DerivedCounts& out, const QsoRecord& q) {
  if (BandIndex(q.band) < 0) return;  // not a contact the logging could have counted
  SquareMasks unused{};
  // Without digits a scratch array stands in, so no empty entry appears in out.masks.
  SquareMasks& masks = SquareNumber(q) < 0 ? unused : out.masks[WorkedGridKey(q)];
  CountContact(out.scores[GetText(q.stationGrid)], out.scores[kAllKey], masks, q);
  ++out.contacts;
}

}  // namespace kelvor
