/*
 * Fills each band's figures from its counters and sums them into the total in the same pass.
 */
#include "contest/core/score_rule.h"

namespace kelvor {

ScoreSheet ScoreOf(const BandCounters& counters, const BandPoints& qsoPoints) {
  ScoreSheet sheet;
  for (size_t i = 0; i < sheet.bands.size(); ++i) {
    ScoreFigures& f = sheet.bands[i];
    f.qsos = counters[i].qsos;
    f.points = f.qsos * qsoPoints[i];
    f.grids = counters[i].grids;
    f.score = f.points * f.grids;
    sheet.total.qsos += f.qsos;
    sheet.total.points += f.points;
    sheet.total.grids += f.grids;
  }
  // Two bands of 10 points and 5 grids give 20 * 10 = 200, not 100.
  sheet.total.score = sheet.total.points * sheet.total.grids;
  return sheet;
}

}  // namespace kelvor
