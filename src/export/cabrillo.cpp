// Cabrillo 3.0 for the ARRL VHF contests.
#include <cstdio>
#include <set>

#include "export/formats.h"

namespace kelvor {

namespace {

// Band designators of the QSO lines and of CATEGORY-BAND, by band index;
// the "Other" band has none.
constexpr const char* kQsoBands[13] = {"50",   "144",  "222",  "432", "902", "1.2G", "2.3G",
                                       "3.4G", "5.7G", "10G",  "24G", "47G", nullptr};
constexpr const char* kCategoryBands[13] = {"6M",   "2M",   "222", "432", "902", "1.2G", "2.3G",
                                            "3.4G", "5.7G", "10G", "24G", "47G", nullptr};
constexpr int kOtherBand = 12;

const char* QsoMode(int mode) { return mode == 3 ? "CW" : mode == 2 ? "FM" : "PH"; }
const char* CategoryMode(int mode) { return mode == 3 ? "CW" : mode == 2 ? "FM" : "SSB"; }

}  // namespace

std::optional<std::string> ContestOfMonth(int month) {
  switch (month) {
    case 1: return "ARRL-VHF-JAN";
    case 6: return "ARRL-VHF-JUN";
    case 9: return "ARRL-VHF-SEP";
    default: return std::nullopt;
  }
}

std::optional<std::string> ContestOf(const ContestLog& log, const ExportFields& fields) {
  if (!fields.contest.empty()) return fields.contest;
  int y, m, d;
  if (!log.qsos.empty()) m = log.qsos.front().month;
  else if (log.createdDay > 0) CivilDate(log.createdDay, y, m, d);
  else return std::nullopt;
  return ContestOfMonth(m);
}

std::string CabrilloQsoLine(const std::string& ownCall, const ExportQso& q) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "QSO: %5s %-2s %04d-%02d-%02d %02d%02d %-13s %-6s %-13s %s",
                kQsoBands[q.band], QsoMode(q.mode), q.year, q.month, q.dayOfMonth, q.hour,
                q.minute, ownCall.c_str(), q.stationGrid.c_str(), q.call.c_str(), q.grid.c_str());
  std::string line = buf;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

bool WriteCabrillo(const ContestLog& log, const ExportFields& fields, std::string& text,
                   std::string& error, std::ostream& warnings) {
  std::optional<std::string> contest = ContestOf(log, fields);
  if (!contest) {
    error = "cannot tell which contest this log is from; give --contest ARRL-VHF-JAN, "
            "ARRL-VHF-JUN or ARRL-VHF-SEP";
    return false;
  }

  std::vector<const ExportQso*> lines;
  std::set<std::string> stationGrids, categoryModes;
  std::set<int> bands;
  for (const ExportQso& q : log.qsos) {
    if (q.band == kOtherBand) {
      char when[32];
      std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d", q.year, q.month, q.dayOfMonth,
                    q.hour, q.minute);
      warnings << "kelvor: warning: " << q.call << " at " << when
               << " was worked on the Other band; left out of the Cabrillo log\n";
      continue;
    }
    lines.push_back(&q);
    stationGrids.insert(q.stationGrid);
    categoryModes.insert(CategoryMode(q.mode));
    bands.insert(q.band);
  }

  // The header describes the QSO lines; the claimed score is the score
  // table's, which counts every band.
  const std::string grid = lines.empty() ? log.stationGrid : lines.front()->stationGrid;
  const std::string state = lines.empty() ? log.stationState : lines.front()->stationState;
  std::string out;
  auto tag = [&](const std::string& name, const std::string& value) {
    out += name + ": " + value + "\r\n";
  };
  tag("START-OF-LOG", "3.0");
  tag("CONTEST", *contest);
  tag("CALLSIGN", log.stationCall);
  tag("CATEGORY-OPERATOR", fields.categoryOperator.empty() ? "SINGLE-OP" : fields.categoryOperator);
  tag("CATEGORY-STATION", stationGrids.size() > 1 ? "ROVER" : "FIXED");
  tag("CATEGORY-BAND", bands.size() == 1 ? kCategoryBands[*bands.begin()] : "ALL");
  tag("CATEGORY-MODE", categoryModes.size() == 1 ? *categoryModes.begin() : "MIXED");
  if (!fields.power.empty()) tag("CATEGORY-POWER", fields.power);
  tag("GRID-LOCATOR", grid);
  tag("LOCATION", state);
  tag("CLAIMED-SCORE", std::to_string(ClaimedScore(log.qsos)));
  if (!fields.operators.empty()) tag("OPERATORS", fields.operators);
  if (!fields.name.empty()) tag("NAME", fields.name);
  if (!fields.email.empty()) tag("EMAIL", fields.email);
  tag("CREATED-BY", std::string("KELVOR ") + KELVOR_VERSION);
  for (const ExportQso* q : lines) out += CabrilloQsoLine(log.stationCall, *q) + "\r\n";
  out += "END-OF-LOG:\r\n";
  text = std::move(out);
  return true;
}

}  // namespace kelvor
