// Cabrillo 3.0 for the VHF and UHF contests of contest_rules.h.
#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "tools/band_names.h"
#include "tools/contest_view.h"
#include "tools/formats.h"
#include "tools/sections.h"

namespace kelvor {

namespace {

// A header value's longest text; longer lists go on more lines.
constexpr size_t kValueLimit = 75;

// One contact that goes into the file. q points into the log's own list, so the log must outlive
// the lines and its list must not change meanwhile.
struct Line {
  const ExportQso* q;
  BandNames band;
  bool scored;  // within the contest period
};

std::string Contacts(int n) { return std::to_string(n) + (n == 1 ? " contact" : " contacts"); }

// "50 MHz", "1.2 GHz", "light" for a Cabrillo band designator.
std::string BandInWords(const std::string& designator) {
  if (designator == "LIGHT") return "light";
  // The designator must not be empty, since back() needs a character. "1.2G" loses its G and
  // becomes "1.2 GHz"; "50" has none and becomes "50 MHz".
  if (designator.back() == 'G') return designator.substr(0, designator.size() - 1) + " GHz";
  return designator + " MHz";
}

// Gives one warning for each reason a contact is left out of the file or of the score. view must
// come from this same log, because standing[i] belongs to qsos[i].
void WarnNotCounted(const ContestLog& log, const ExportFields& fields, const ContestView& view,
                    std::ostream& warnings) {
  const ContestRules& rules = *view.rules;
  WarnOtherBandLeftOut(warnings, view.count(Standing::kNoBandName), "Cabrillo");
  if (const int n = view.count(Standing::kBandNotScored)) {
    // A set, so that each band is named once however many contacts it has, and in band order.
    std::set<int> bands;
    for (size_t i = 0; i < log.qsos.size(); ++i)
      if (view.standing[i] == Standing::kBandNotScored) bands.insert(log.qsos[i].band);
    std::vector<std::string> words;
    // The dereference relies on ViewOf giving kBandNotScored only to bands that have a name under
    // this same otherBand.
    for (int b : bands) words.push_back(BandInWords(NamesOfBand(b, fields.otherBand)->cabrillo));
    warnings << "kelvor: warning: " << Contacts(n) << " on " << ChoiceList(words, " and ")
             << (n == 1 ? " is" : " are") << " left out of the Cabrillo file: " << rules.id
             << " does not score " << (bands.size() == 1 ? "that band" : "those bands") << "\n";
  }
  if (const int n = view.count(Standing::kModeNotCounted))
    warnings << "kelvor: warning: " << Contacts(n) << (n == 1 ? " is" : " are")
             << " left out of the Cabrillo file: " << rules.id << " counts " << rules.modesText
             << " contacts only\n";
  if (const int n = view.count(Standing::kOutsidePeriod)) {
    // A weekend above 0 is the one whose period the contacts were held against; otherwise no
    // weekend fits, and the text describes the period in general.
    if (view.weekend > 0)
      warnings << "kelvor: warning: " << Contacts(n) << (n == 1 ? " falls" : " fall")
               << " outside the " << rules.id << " period, " << PeriodText(rules, view.weekend)
               << ": written, but left out of CLAIMED-SCORE\n";
    else
      warnings << "kelvor: warning: no contact falls within the " << rules.id
               << " period of any weekend (" << PeriodText(rules, 0) << "): " << Contacts(n)
               << " written, but left out of CLAIMED-SCORE\n";
  }
}

// The contacts the file carries: those the contest counts, and those it
// would count but for the period.
std::vector<Line> ContestLines(const ContestLog& log, const ExportFields& fields,
                               const ContestView& view) {
  std::vector<Line> lines;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const Standing s = view.standing[i];
    // Contacts outside the period stay in with scored false: they get a QSO line, but Claimed
    // passes over them.
    if (s == Standing::kCounted || s == Standing::kOutsidePeriod)
      lines.push_back({&log.qsos[i], *NamesOfBand(log.qsos[i].band, fields.otherBand),
                       s == Standing::kCounted});
  }
  return lines;
}

// LOCATION: the section given, else the section of the first station
// state. Empty when it cannot be told and the contest does not need it.
bool Location(const ContestLog& log, const ExportFields& fields, const ContestRules& rules,
              const std::vector<Line>& lines, std::string& location, std::string& error,
              std::ostream& warnings) {
  location = fields.location;
  if (!location.empty()) return true;
  std::vector<std::string> states;
  // Skips only repeats that follow one another, so states keeps the route: CA, CA, NV, CA becomes
  // CA, NV, CA, and the warning reads "CA to NV to CA".
  for (const Line& l : lines)
    if (states.empty() || states.back() != l.q->stationState) states.push_back(l.q->stationState);
  // With no contact to go by, the state set for the log stands in.
  const std::string first = states.empty() ? log.stationState : states.front();
  std::vector<std::string> sections = SectionsOfState(first);
  // Only a state with exactly one section settles the matter; none or several leave the choice to
  // the operator.
  if (sections.size() == 1) {
    location = sections.front();
    if (states.size() > 1) {
      std::string route = states.front();
      for (size_t i = 1; i < states.size(); ++i) route += " to " + states[i];
      warnings << "kelvor: warning: the station state changed during the contest (" << route
               << "); LOCATION is " << location
               << ", the section of the first; give --location to choose another\n";
    }
    return true;
  }
  // location stays empty here, and WriteCabrillo then leaves the LOCATION line out.
  if (!rules.sectionRequired) return true;
  if (sections.size() > 1)
    error = "the station state " + first + " has several ARRL/RAC sections; give --location " +
            ChoiceList(sections);
  else if (first.empty())
    error = "the station state is missing; give --location SECTION";
  else
    error = "the station state " + first + " is no US state or Canadian province; give " +
            "--location SECTION";
  return false;
}

bool EndsInRover(const std::string& call) {
  // W1AW/R passes and W1AW/RX does not; the size test keeps a bare "/R" from counting as a call.
  return call.size() > 2 && call.compare(call.size() - 2, 2, "/R") == 0;
}

// The station grids of the log and of its configuration, in first use.
std::vector<std::string> StationGrids(const ContestLog& log) {
  std::vector<std::string> grids;
  auto add = [&](const std::string& g) {
    // Searches the list instead of using a set, which would lose the order of first use.
    if (!g.empty() && std::find(grids.begin(), grids.end(), g) == grids.end()) grids.push_back(g);
  };
  for (const ExportQso& q : log.qsos) add(q.stationGrid);
  add(log.stationGrid);
  return grids;
}

void WarnAboutCall(const ContestLog& log, const ExportFields& fields, const std::string& call,
                   const std::string& station, std::ostream& warnings) {
  // rfind from position 0 tests how the text starts, so every category that begins with ROVER is
  // meant, not ROVER alone.
  if (station.rfind("ROVER", 0) != 0 || EndsInRover(call)) return;
  // A call that already has a slash gets the general form CALL/R, since adding to W1AW/4 would
  // suggest W1AW/4/R.
  const std::string withR =
      call.find('/') == std::string::npos ? call + "/R" : std::string("CALL/R");
  const std::vector<std::string> grids = StationGrids(log);
  // Without a given category, station is ROVER only through RoversLog. As the call lacks /R, the
  // cause must be more than one grid, so the second message lists the grids.
  if (!fields.categoryStation.empty())
    warnings << "kelvor: warning: CATEGORY-STATION is " << station << " but the call " << call
             << " lacks /R; give --call " << withR << " for the call signed\n";
  else
    warnings << "kelvor: warning: the log is a rover's (station grids "
             << ChoiceList(grids, " and ") << ") but its call " << call << " lacks /R; give --call "
             << withR << ", or --category-station FIXED\n";
}

// OPERATORS as many lines as the list needs, none longer than the limit.
std::vector<std::string> OperatorLines(const std::string& operators) {
  std::vector<std::string> lines;
  std::istringstream words(operators);
  for (std::string word; words >> word;) {
    // The 1 is the space between calls: a line of 70 characters still takes a call of 4, which
    // makes 75, but a call of 5 starts a new line.
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= kValueLimit)
      lines.back() += " " + word;
    else
      lines.push_back(word);
  }
  return lines;
}

// OPERATORS: those given; else the operators the contacts name, each
// once, in the order they first logged.
std::string Operators(const ExportFields& fields, const std::vector<Line>& lines) {
  if (!fields.operators.empty()) return fields.operators;
  std::set<std::string> seen;
  std::string calls;
  // Looks only at contacts that go into the file, while TeamOf goes through the whole log. An
  // operator whose contacts are all left out can therefore make the log MULTI-OP without being
  // listed.
  for (const Line& l : lines) {
    const std::string& call = l.q->details.operatorCall;
    if (!call.empty() && seen.insert(call).second) calls += (calls.empty() ? "" : " ") + call;
  }
  return calls;
}

// The operators and the workstations the log's contacts name, each once.
struct Team {
  std::set<std::string> operators, workstations;
  bool Many() const { return operators.size() > 1 || workstations.size() > 1; }
};

Team TeamOf(const ContestLog& log) {
  Team t;
  for (const ExportQso& q : log.qsos) {
    if (!q.details.operatorCall.empty()) t.operators.insert(q.details.operatorCall);
    if (!q.details.workstation.empty()) t.workstations.insert(q.details.workstation);
  }
  return t;
}

std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// CATEGORY-OPERATOR: the one given, else MULTI-OP for a log more than one
// operator or workstation made. False when MULTI-OP wants the transmitter
// category and none is given.
bool CategoryOperator(const ContestLog& log, const ExportFields& fields, std::string& category,
                      std::string& error, std::ostream& warnings) {
  const Team team = TeamOf(log);
  const std::string made = Counted(team.operators.size(), "operator", "operators") + " and " +
                           Counted(team.workstations.size(), "workstation", "workstations");
  category = !fields.categoryOperator.empty() ? fields.categoryOperator
             : team.Many()                    ? "MULTI-OP"
                                              : "SINGLE-OP";
  // Only a SINGLE-OP given by hand gets here with several operators, since the choice above would
  // have made it MULTI-OP. It is kept, with a warning. Several workstations alone bring no
  // warning.
  if (category == "SINGLE-OP" && team.operators.size() > 1)
    warnings << "kelvor: warning: CATEGORY-OPERATOR is SINGLE-OP but the log names " << made
             << "\n";
  // Asks for the transmitter category only when the log itself shows a team. A MULTI-OP given for
  // a log with one operator and one workstation passes without it.
  if (category == "MULTI-OP" && fields.categoryTransmitter.empty() && team.Many()) {
    error = "the log is a team's (" + made +
            "): MULTI-OP needs --category-transmitter ONE, TWO, LIMITED, UNLIMITED or SWL";
    return false;
  }
  return true;
}

}  // namespace

// The grid in the log's configuration counts too: contacts all made from FN31 with FN42 configured
// are two grids, and so a rover's log.
bool RoversLog(const ContestLog& log, const std::string& call) {
  return StationGrids(log).size() > 1 || EndsInRover(call);
}

namespace {

// Returns a reference into log or fields, so both must outlive its use.
const std::string& SignedCall(const ContestLog& log, const ExportFields& fields) {
  return fields.call.empty() ? log.stationCall : fields.call;
}

// CATEGORY-STATION: the one given, else what the log and the call tell.
std::string CategoryStation(const ContestLog& log, const ExportFields& fields) {
  return !fields.categoryStation.empty()         ? fields.categoryStation
         : RoversLog(log, SignedCall(log, fields)) ? "ROVER"
                                                   : "FIXED";
}

// CLAIMED-SCORE of the lines the contest period holds.
int64_t Claimed(const ContestRules& rules, const std::vector<Line>& lines,
                const std::string& station) {
  std::vector<const ExportQso*> scored;
  for (const Line& l : lines)
    if (l.scored) scored.push_back(l.q);
  // The last argument tells ClaimedScore whether to score as a rover, by the same prefix test as
  // in WarnAboutCall.
  return ClaimedScore(rules, scored, station.rfind("ROVER", 0) == 0);
}

}  // namespace

// Takes the same steps as WriteCabrillo, so it gives the figure of the CLAIMED-SCORE line without
// building the text or printing warnings.
int64_t CabrilloClaimedScore(const ContestLog& log, const ExportFields& fields,
                             const ContestRules& rules) {
  return Claimed(rules, ContestLines(log, fields, ViewOf(log, rules, fields.otherBand)),
                 CategoryStation(log, fields));
}

const ContestRules* ContestOf(const ContestLog& log, const ExportFields& fields) {
  if (!fields.contest.empty()) return FindContest(fields.contest);
  int y, m, d;
  // Only the month matters for the choice. It comes from the first contact, or for an empty log
  // from the day it was created; with neither there is no contest to return, and WriteCabrillo
  // asks for --contest.
  if (!log.qsos.empty()) m = log.qsos.front().month;
  else if (log.createdDay > 0) CivilDate(log.createdDay, y, m, d);
  else return nullptr;
  return ContestOfMonth(m);
}

std::string CabrilloFrequency(const ContestRules& rules, const char* designator,
                              const ExportQso& q) {
  // Whole kilohertz, with the rest cut off: 144174500 Hz gives 144174. A contact without a
  // recorded frequency falls back to the band designator.
  if (rules.frequencyInKhz && q.details.hz > 0) return std::to_string(q.details.hz / 1000);
  return designator;
}

std::string CabrilloQsoLine(const std::string& ownCall, const std::string& band,
                            const ExportQso& q) {
  char buf[160];
  // The widths are minimums that keep the columns aligned; a longer call pushes the rest to the
  // right. snprintf stops at the size of buf, so overlong fields are cut at 159 characters and do
  // not overrun it.
  std::snprintf(buf, sizeof buf, "QSO: %5s %-2s %04d-%02d-%02d %02d%02d %-13s %-6s %-13s %s",
                band.c_str(), q.mode->cabrillo, q.year, q.month, q.dayOfMonth, q.hour, q.minute,
                ownCall.c_str(), q.stationGrid.c_str(), q.call.c_str(), q.grid.c_str());
  // Without a grid the line would end in the padding after the other station's call, so trailing
  // spaces are removed.
  std::string line = buf;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// text is assigned only at the very end, so on false it keeps what it held. Warnings may already
// have been printed by then, since CategoryOperator can still fail after them.
bool WriteCabrillo(const ContestLog& log, const ExportFields& fields, std::string& text,
                   std::string& error, std::ostream& warnings) {
  const ContestRules* rules = ContestOf(log, fields);
  if (!rules) {
    error = "cannot tell which contest this log is from; give --contest " + ContestChoices();
    return false;
  }
  const ContestView view = ViewOf(log, *rules, fields.otherBand);
  std::vector<Line> lines = ContestLines(log, fields, view);
  std::string location;
  if (!Location(log, fields, *rules, lines, location, error, warnings)) return false;
  WarnNotCounted(log, fields, view, warnings);

  // Sets, because the header only asks whether the contacts share one category: a single entry is
  // named, while several, or none in a file without contacts, become ALL or MIXED.
  std::set<std::string> categoryModes, categoryBands;
  for (const Line& l : lines) {
    categoryModes.insert(l.q->mode->cabrilloCategory);
    categoryBands.insert(l.band.category);
  }
  const std::string call = SignedCall(log, fields);
  const std::string station = CategoryStation(log, fields);
  WarnAboutCall(log, fields, call, station, warnings);
  if (fields.power.empty())
    warnings << "kelvor: warning: no --power given: the log has no CATEGORY-POWER and the "
                "sponsor may class it as high power\n";

  std::string categoryOperator;
  if (!CategoryOperator(log, fields, categoryOperator, error, warnings)) return false;

  // A rover's header carries the grid of the first contact in the file; each QSO line below has
  // the grid its own contact was made from.
  const std::string grid = lines.empty() ? log.stationGrid : lines.front().q->stationGrid;
  std::string out;
  auto tag = [&](const std::string& name, const std::string& value) {
    // Header lines, like the QSO lines, end in CR LF whatever the platform, so the text must be
    // written out without newline translation.
    out += name + ": " + value + "\r\n";
  };
  tag("START-OF-LOG", "3.0");
  tag("CONTEST", rules->id);
  tag("CALLSIGN", call);
  tag("CATEGORY-OPERATOR", categoryOperator);
  if (!fields.categoryTransmitter.empty()) tag("CATEGORY-TRANSMITTER", fields.categoryTransmitter);
  tag("CATEGORY-STATION", station);
  tag("CATEGORY-BAND", categoryBands.size() == 1 ? *categoryBands.begin() : "ALL");
  tag("CATEGORY-MODE", categoryModes.size() == 1 ? *categoryModes.begin() : "MIXED");
  if (!fields.power.empty()) tag("CATEGORY-POWER", fields.power);
  tag("GRID-LOCATOR", grid);
  if (!location.empty()) tag("LOCATION", location);
  tag("CLAIMED-SCORE", std::to_string(Claimed(*rules, lines, station)));
  // A long list gives several OPERATORS lines and an empty one gives none, since OperatorLines
  // then returns no line.
  for (const std::string& l : OperatorLines(Operators(fields, lines))) tag("OPERATORS", l);
  if (!fields.name.empty()) tag("NAME", fields.name);
  if (!fields.email.empty()) tag("EMAIL", fields.email);
  tag("CREATED-BY", std::string("KELVOR ") + KELVOR_VERSION);
  for (const Line& l : lines)
    out += CabrilloQsoLine(call, CabrilloFrequency(*rules, l.band.cabrillo, *l.q), *l.q) + "\r\n";
  out += "END-OF-LOG:\r\n";
  text = std::move(out);
  return true;
}

}  // namespace kelvor
