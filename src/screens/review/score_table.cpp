// The figures of the score table: per band QSOs, points, grids and score
// from the score file, and the TOTAL line.
#include "base/text/number_format.h"
#include "contest/core/logging_rules.h"
#include "contest/core/score_rule.h"
#include "contest/core/wrappers.h"
#include "screens/review/distance_table.h"
#include "screens/review/main_screen.h"
#include "screens/ui/colour.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
constexpr int kLineColumn = 14;
// Columns 14..40: a line as wide as the "%" overflow of one field leaves
// room for; shorter lines are padded so no digits of a wider one remain.
constexpr size_t kLineRoom = 27;

void WriteLine(Program& p, int row, const std::string& line) {
  std::string text = line;
  if (text.size() < kLineRoom) text.append(kLineRoom - text.size(), ' ');
  WriteAt(p, row, kLineColumn, text);
}
}  // namespace

std::string ScoreLine(int64_t qsos, int64_t points, int64_t grids, int64_t score) {
  return FormatInt(qsos, 4) + " " + FormatInt(points, 5) + "  " + FormatInt(grids, 4) + " " +
         FormatInt(score, 8, true);
}

namespace {

// The table from the score file; false (with the status) when the record
// could not be read, and the figures last read stay.
bool DrawScoreTable(Program& p, int16_t& status) {
  if (RulesOf(p.config).distanceScoring) {
    DistanceSheet sheet;
    status = TallyDistances(p, sheet);
    if (status != status::kOk) return false;
    DrawDistanceTable(p, sheet);
    return true;
  }
  UseColour(p, Colour::kLabel);
  std::string keyBuffer = p.switches.scoreAllView ? std::string("0000") : StationGrid(p);
  status = p.files.scoreFile.Get(p, op::kGetEqual, keyBuffer, 0);
  if (status != status::kOk && status != status::kKeyNotFound) return false;
  WriteAt(p, 3, 2, p.switches.scoreAllView ? "(ALL)" : "     ");
  UseColour(p, Colour::kValue);

  BandCounters counters{};
  if (status == status::kOk)
    for (int i = 0; i < kBandCount; ++i) counters[i] = p.files.scoreFile.Record().counters[i];

  const ScoreSheet sheet = ScoreOf(counters, kDefaultPoints);
  for (int i = 0; i < kBandCount; ++i) {
    const ScoreFigures& f = sheet.bands[size_t(i)];
    WriteLine(p, 4 + i, ScoreLine(f.qsos, f.points, f.grids, f.score));
  }
  const ScoreFigures& t = sheet.total;
  WriteLine(p, 17, ScoreLine(t.qsos, t.points, t.grids, t.score));
  return true;
}

}  // namespace

void ShowScoreTable(Program& p) {
  int16_t status = 0;
  if (DrawScoreTable(p, status)) return;
  // Locked or unreadable: keep the figures last read, with the heading
  // that belongs to them, and say why they were not refreshed.
  ReportStorageFailure(p, status);
  UseColour(p, Colour::kValue);
}

void RefreshScoreTable(Program& p) {
  int16_t status = 0;
  DrawScoreTable(p, status);
}

}  // namespace kelvor
