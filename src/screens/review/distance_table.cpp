#include "screens/review/distance_table.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "base/text/number_format.h"
#include "contest/core/log_reads.h"
#include "contest/core/logging_rules.h"
#include "contest/logbook/details_steps.h"
#include "screens/ui/colour.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kLineColumn = 14;
constexpr size_t kLineRoom = 27;  // as the grid table's lines, so no digit of either stays

struct Logged {
  QsoRecord q;
  std::string text;  // the details file's, "" for none
};

// Every contact of the log with its details row: the two files are both
// in log key 0 order, read side by side.
int16_t ReadContacts(Program& p, std::vector<Logged>& out) {
  std::string key;
  int16_t st = ReadLog(p, op::kGetFirst, key, logkey::kSquare);
  for (; st == status::kOk; st = ReadLog(p, op::kGetNext, key, logkey::kSquare))
    out.push_back({p.files.logFile.Record(), ""});
  if (st != status::kEndOfFile && st != status::kKeyNotFound) return st;
  std::string detailsKey;
  size_t i = 0;
  st = p.files.detailsFile.Get(p, op::kGetFirst, detailsKey, 0);
  for (; st == status::kOk; st = p.files.detailsFile.Get(p, op::kGetNext, detailsKey, 0)) {
    const std::string rowKey = GetText(p.files.detailsFile.Record().key);
    while (i < out.size() && LogKey0(out[i].q) < rowKey) ++i;
    if (i < out.size() && LogKey0(out[i].q) == rowKey)
      out[i].text = GetTrimmed(p.files.detailsFile.Record().text);
  }
  return st == status::kEndOfFile || st == status::kKeyNotFound ? status::kOk : st;
}

std::string Line(int64_t qsos, int64_t km, int64_t odx, int64_t score) {
  std::string s = FormatInt(qsos, 4) + " " + FormatInt(km, 6) + " " + FormatInt(odx, 5) + " " +
                  FormatInt(score, 8, true);
  if (s.size() < kLineRoom) s.append(kLineRoom - s.size(), ' ');
  return s;
}

}  // namespace

int16_t TallyDistances(Program& p, DistanceSheet& sheet) {
  const PositionInfo logPlace = p.files.logFile.Position();
  const QsoRecord logRecord = p.files.logFile.Record();
  const PositionInfo detailsPlace = p.files.detailsFile.Position();
  const DetailsRecord detailsRecord = p.files.detailsFile.Record();
  std::vector<Logged> contacts;
  const int16_t st = ReadContacts(p, contacts);
  p.files.logFile.Restore(logPlace, logRecord);
  p.files.detailsFile.Restore(detailsPlace, detailsRecord);
  if (st != status::kOk) return st;

  std::vector<std::pair<std::tuple<int32_t, int16_t, int>, ScoredContact>> timed;
  const std::string station = StationGrid(p);
  const std::string ownDefault = StationLocator(p.config);
  for (const Logged& l : contacts) {
    if (!p.switches.scoreAllView && GetText(l.q.stationGrid) != station) continue;
    const ContactDetails d = DetailsOf(p.logbook, l.q, l.text);
    timed.push_back({{l.q.date, l.q.time, d.seconds},
                     {BandIndex(l.q.band), GetTrimmed(l.q.call),
                      d.locator.empty() ? GetTrimmed(l.q.grid) : d.locator,
                      d.ownLocator.empty() ? ownDefault : d.ownLocator}});
  }
  std::stable_sort(timed.begin(), timed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  DistanceTally tally(RulesOf(p.config));
  for (const auto& t : timed) tally.Add(t.second);
  sheet = tally.Sheet();
  return status::kOk;
}

void DrawDistanceTable(Program& p, const DistanceSheet& sheet) {
  UseColour(p, Colour::kLabel);
  WriteAt(p, 3, 2, "      Band   QSO     km   ODX    Score");
  WriteAt(p, 3, 2, p.switches.scoreAllView ? "(ALL)" : "     ");
  UseColour(p, Colour::kValue);
  int64_t odx = 0;
  for (int i = 0; i < kBandCount; ++i) {
    const BandDistances& b = sheet.bands[size_t(i)];
    odx = std::max(odx, b.odxKm);
    WriteAt(p, 4 + i, kLineColumn, Line(b.contacts, b.km, std::max<int64_t>(b.odxKm, 0), b.score));
  }
  WriteAt(p, 17, kLineColumn, Line(sheet.contacts, sheet.km, odx, sheet.score));
}

}  // namespace kelvor
