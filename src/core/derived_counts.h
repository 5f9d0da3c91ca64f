// The score and worked-grid counts as the log file implies them: what
// logging each contact adds, counted again from the contacts themselves.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/records.h"

namespace kelvor {

struct DerivedCounts {
  // By score key: each station grid and the ALL key "0000".
  std::map<std::string, std::array<BandCounter, 13>> scores;
  // By worked-grid key: station grid and two-letter field.
  std::map<std::string, std::array<int16_t, 100>> masks;
  int32_t contacts = 0;
};

// Counts one contact as logging it does: its band on the station grid's
// and the ALL key, and a multiplier when its square is new on that band.
void CountContact(DerivedCounts& out, const QsoRecord& q);

}  // namespace kelvor
