// The score table's arithmetic: per band the QSOs, their points, the grid
// squares (multipliers) and the band's score; the total is the total
// points times the total grids, not the sum of the band scores.
#pragma once
#include <array>
#include <cstdint>

#include "contest/core/bands.h"
#include "contest/core/derived_counts.h"

namespace kelvor {

// QSO points per contact by band index.
using BandPoints = std::array<int16_t, kBandCount>;

// The points of the band table, which the logging screen scores by: 50
// and 144 MHz 1, 222 and 432 MHz 2, 903 and 1296 MHz 3, every band above 4.
inline constexpr BandPoints kDefaultPoints = [] {
  BandPoints points{};
  for (int b = 0; b < kBandCount; ++b) points[size_t(b)] = kBands[b].points;
  return points;
}();

struct ScoreFigures {
  int64_t qsos = 0, points = 0, grids = 0, score = 0;
};

struct ScoreSheet {
  std::array<ScoreFigures, kBandCount> bands;
  ScoreFigures total;
};

// 64-bit throughout, so the products of the largest counters a score
// record can hold stay exact.
ScoreSheet ScoreOf(const BandCounters& counters, const BandPoints& qsoPoints);

}  // namespace kelvor
