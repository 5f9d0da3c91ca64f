// The counting rule: what one contact adds to the score and worked-grid
// counts. Logging applies it to the stored records, every recount to the
// whole log; so the counts a log implies are the counts logging it gave.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "contest/core/records.h"

namespace kelvor {

using BandCounters = std::array<BandCounter, kBandCount>;
using SquareMasks = std::array<int16_t, 100>;  // a field's squares: bit per band index

// The score key of all station grids together.
inline const char* const kAllKey = "0000";

// The square's number 00..99 of a contact's grid digits, or -1.
int SquareNumber(const QsoRecord& q);
// The worked-grid record's key of a contact: station grid and field.
std::string WorkedGridKey(const QsoRecord& q);

// Counts one contact: its band's QSOs on the station grid's counters and
// the ALL counters, and a multiplier on both when its square is new on
// that band (the bit set in `masks`, the masks of its field from its
// station grid). True for a new multiplier. A contact with an unknown band
// counts nothing; one without grid digits counts only as a QSO.
bool CountContact(BandCounters& station, BandCounters& all, SquareMasks& masks,
                  const QsoRecord& q);
// Takes a counted contact out again. `stillWorked`: another contact of the
// same station grid is in the same square on the same band, so the
// multiplier stays.
void UncountContact(BandCounters& station, BandCounters& all, SquareMasks& masks,
                    const QsoRecord& q, bool stillWorked);

struct DerivedCounts {
  // By score key: each station grid and the ALL key "0000".
  std::map<std::string, BandCounters> scores;
  // By worked-grid key: station grid and two-letter field.
  std::map<std::string, SquareMasks> masks;
  int32_t contacts = 0;
};

// The rule applied to a recount of the whole log.
void CountContact(DerivedCounts& out, const QsoRecord& q);

}  // namespace kelvor
