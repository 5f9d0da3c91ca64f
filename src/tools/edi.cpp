/*
 * Writes the contacts of one band as an EDI (REG1TEST) file held in a string. WriteEdi checks the
 * rules, the mandatory header values and the locator first, then scores the whole log, picks out
 * the band's contacts and writes header, totals and contact lines in that order. Header values
 * arrive in a map under the keys that EdiHeaderOptions pairs with command line options. The
 * caller's text is replaced only on success, and a refusal leaves its reason in error.
 */
#include "tools/edi.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "base/geo/grid.h"
#include "tools/log_distances.h"
#include "tools/sections.h"

namespace kelvor {

namespace {

// Spelled out so that lines end in CR LF on every platform.
constexpr const char* kEol = "\r\n";

// Each row gives the name EdiBandNamed matches, the band index contacts carry, and the text of the
// PBand line. A band without a row has no EDI file: EdiBandOf returns nullptr for it.
constexpr EdiBand kEdiBands[] = {
    {"50", BandIndex('A'), "50 MHz"},    {"144", BandIndex('B'), "144 MHz"},
    {"432", BandIndex('D'), "432 MHz"},  {"1296", BandIndex('E'), "1,3 GHz"},
    {"2304", BandIndex('F'), "2,3 GHz"}, {"3456", BandIndex('G'), "3,4 GHz"},
    {"5760", BandIndex('H'), "5,7 GHz"}, {"10G", BandIndex('I'), "10 GHz"},
    {"24G", BandIndex('J'), "24 GHz"},   {"47G", BandIndex('K'), "47 GHz"},
};

std::string Date8(const ExportQso& q) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d%02d%02d", q.year, q.month, q.dayOfMonth);
  return s;
}

// Borrows an ExportQso just to carry the split date to the other overload.
std::string Date8(int32_t day) {
  ExportQso q;
  CivilDate(day, q.year, q.month, q.dayOfMonth);
  return Date8(q);
}

// A serial of 0 or less counts as not known and leaves its field empty. Three digits are the
// least, not the most: 7 gives 007 and 1234 stays 1234.
std::string Serial(int32_t n) {
  if (n <= 0) return "";
  char s[16];
  std::snprintf(s, sizeof s, "%03d", int(n));
  return s;
}

// The operators' calls on MOpe1 and MOpe2: the first half of the list,
// then the rest, as the format's two lines hold them.
void Operators(const std::string& list, std::string& first, std::string& second) {
  std::vector<std::string> calls;
  std::istringstream words(list);
  for (std::string w; words >> w;) calls.push_back(w);
  // Rounded up, so the first line takes the odd call: five calls split into three and two, and a
  // single call leaves the second line empty.
  const size_t half = (calls.size() + 1) / 2;
  for (size_t i = 0; i < calls.size(); ++i) {
    std::string& line = i < half ? first : second;
    line += (line.empty() ? "" : ";") + calls[i];
  }
}

// q points into log.qsos, so the log must stay unchanged while these are in use.
struct Counted {
  const ExportQso* q;
  ContactScore score;
  bool newSquare;
};

}  // namespace

// The keys are the file's own keywords, except MOpe, which WriteEdi splits over MOpe1 and MOpe2.
// PWWLo is not marked mandatory because the locator from the setup can stand in for it.
const std::vector<EdiHeaderOption>& EdiHeaderOptions() {
  static const std::vector<EdiHeaderOption> kOptions = {
      {"--contest-name", "TName", "the contest's name", true},
      {"--section", "PSect", "the section: SINGLE, MULTI or the contest's", true},
      {"--locator", "PWWLo", "the station's locator, where the setup lacks it", false},
      {"--exchange", "PExch", "the exchange sent besides report and serial", false},
      {"--station-address", "PAdr1", "the station's address", false},
      {"--station-address2", "PAdr2", "its second line", false},
      {"--club", "PClub", "the club or group", false},
      {"--name", "RName", "the responsible operator's name", false},
      {"--responsible-call", "RCall", "the responsible call (default: the station call)", false},
      {"--address", "RAdr1", "the responsible operator's address", false},
      {"--address2", "RAdr2", "its second line", false},
      {"--postcode", "RPoCo", "postcode", false},
      {"--city", "RCity", "city", false},
      {"--country", "RCoun", "country", false},
      {"--phone", "RPhon", "telephone", false},
      {"--email", "RHBBS", "e-mail address", false},
      {"--operators", "MOpe", "the other operators' calls (MOpe1, MOpe2)", false},
      {"--transmitter", "STXEq", "transmitter", false},
      {"--power", "SPowe", "power in watts", false},
      {"--receiver", "SRXEq", "receiver", false},
      {"--antenna", "SAnte", "antenna", false},
      {"--antenna-height", "SAntH", "antenna height: m above ground;m above sea", false},
  };
  return kOptions;
}

const EdiBand* EdiBandNamed(const std::string& name) {
  for (const EdiBand& b : kEdiBands)
    if (name == b.name) return &b;
  return nullptr;
}

const EdiBand* EdiBandOf(int band) {
  for (const EdiBand& b : kEdiBands)
    if (b.band == band) return &b;
  return nullptr;
}

std::string EdiBandChoices() {
  std::vector<std::string> names;
  for (const EdiBand& b : kEdiBands) names.push_back(b.name);
  return ChoiceList(names);
}

// Modes without a case of their own, digital ones among them, are written as 0.
int EdiModeCode(const ExportQso& q) {
  switch (q.mode->number) {
    case mode::kSsb:
      return 1;
    case mode::kCw:
      return 2;
    case mode::kAm:
      return 5;
    case mode::kFm:
      return 6;
    default:
      return 0;
  }
}

bool WriteEdi(const ContestLog& log, const EdiBand& band, const EdiHeader& header,
              std::string& text, std::string& error, std::ostream& warnings) {
  // A key that was not given reads the same as one given empty, so the checks and defaults below
  // need only test for empty.
  auto value = [&](const char* key) {
    const auto it = header.find(key);
    return it == header.end() ? std::string() : it->second;
  };
  const LoggingRules& rules = log.rules ? *log.rules : DefaultRules();
  if (!rules.distanceScoring) {
    error = std::string("the contest is logged by the ") + rules.name +
            " rules, which score no distances: EDI files are for contests made with --rules " +
            "and rules such as IARU-R1";
    return false;
  }
  for (const EdiHeaderOption& o : EdiHeaderOptions())
    if (o.mandatory && value(o.key).empty()) {
      error = std::string(o.option) + " is missing: the file's " + o.key + " line (" + o.help +
              ") is one every checker wants";
      return false;
    }
  // A locator given in the header wins over the one from the setup.
  std::string own = value("PWWLo").empty() ? log.stationLocator : value("PWWLo");
  // A four-character grid is not enough here, and a second letter past R lies outside the locator
  // system's fields, which run from A to R.
  if (own.size() != 6 || !ValidLocator(own) || own[1] > 'R') {
    error = "--locator is missing: the setup keeps only the station grid " + log.stationGrid +
            ", and the file's PWWLo wants the six-character locator";
    return false;
  }

  // Scored over the whole log in time order, so that a call is a
  // duplicate on this band exactly when the logging screen says so.
  const LogDistances scored = DistancesOf(log);
  std::vector<Counted> lines;
  std::set<std::string> squares;
  int missing = 0;
  // scores runs parallel to log.qsos, so the index must walk the whole log and other bands are
  // skipped inside the loop.
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const ExportQso& q = log.qsos[i];
    const ContactScore& s = scored.scores[i];
    if (q.band != band.band) continue;
    // The square is the locator's first four characters: after JO62QM, a contact with JO62AB is
    // not new. A contact that does not count never reaches the insert, so it cannot take the new
    // square mark from a later one that does.
    const bool newSquare = s.counted && squares.insert(LocatorOf(q).substr(0, 4)).second;
    lines.push_back({&q, s, newSquare});
    // Incomplete contacts are still written; they are only counted for the warning at the end.
    if (q.details.reportSent.empty() || q.details.reportReceived.empty() ||
        q.details.serialSent <= 0 || q.details.serialReceived <= 0 || LocatorOf(q).size() != 6)
      ++missing;
  }
  const BandDistances& b = scored.sheet.bands[size_t(band.band)];

  std::string out;
  auto line = [&](const std::string& l) { out += l + kEol; };
  auto field = [&](const char* key, const std::string& v) { line(std::string(key) + "=" + v); };
  line("[REG1TEST;1]");
  field("TName", value("TName"));
  // The first and last contact give the dates because log.qsos is in time order. A band without
  // contacts uses the day the contest was created for both.
  const std::string first = lines.empty() ? Date8(log.createdDay) : Date8(*lines.front().q);
  const std::string last = lines.empty() ? first : Date8(*lines.back().q);
  field("TDate", first + ";" + last);
  field("PCall", log.stationCall);
  field("PWWLo", own);
  field("PExch", value("PExch"));
  field("PAdr1", value("PAdr1"));
  field("PAdr2", value("PAdr2"));
  field("PSect", value("PSect"));
  field("PBand", band.pband);
  field("PClub", value("PClub"));
  field("RName", value("RName"));
  field("RCall", value("RCall").empty() ? log.stationCall : value("RCall"));
  for (const char* key : {"RAdr1", "RAdr2", "RPoCo", "RCity", "RCoun", "RPhon", "RHBBS"})
    field(key, value(key));
  std::string ope1, ope2;
  Operators(value("MOpe"), ope1, ope2);
  field("MOpe1", ope1);
  field("MOpe2", ope2);
  for (const char* key : {"STXEq", "SPowe", "SRXEq", "SAnte", "SAntH"}) field(key, value(key));
  field("CQSOs",
        std::to_string(b.contacts) + ";" + std::to_string(rules.bandMultiplier[size_t(band.band)]));
  field("CQSOP", std::to_string(b.points));
  // Equals the number of contact lines marked N, as both come from the same inserts.
  field("CWWLs", std::to_string(squares.size()) + ";0;1");
  field("CWWLB", "0");
  field("CToSc", std::to_string(b.score));
  // A negative distance means there is no best contact; the line is then written with an empty
  // value.
  field("CODXC", b.odxKm < 0 ? "" : b.odxCall + ";" + b.odxLocator + ";" + std::to_string(b.odxKm));
  line("[Remarks]");
  // Duplicates are in this count too, since they get a line below like the rest.
  line("[QSORecords;" + std::to_string(lines.size()) + "]");
  for (const Counted& c : lines) {
    const ExportQso& q = *c.q;
    char when[16];
    // 7 June 2025 at 14:05 becomes 250607;1405.
    std::snprintf(when, sizeof when, "%02d%02d%02d;%02d%02d", q.year % 100, q.month, q.dayOfMonth,
                  q.hour, q.minute);
    // Fields are known by position, so empty ones keep their semicolons: each line has 15 fields,
    // and the ninth, twelfth and fourteenth are always empty.
    line(std::string(when) + ";" + q.call + ";" + std::to_string(EdiModeCode(q)) + ";" +
         q.details.reportSent + ";" + Serial(q.details.serialSent) + ";" +
         q.details.reportReceived + ";" + Serial(q.details.serialReceived) + ";;" + LocatorOf(q) +
         ";" + std::to_string(c.score.points) + ";;" + (c.newSquare ? "N" : "") + ";;" +
         (c.score.duplicate ? "D" : ""));
  }
  line(std::string("[END;KELVOR ") + KELVOR_VERSION + "]");
  if (missing > 0)
    warnings << "kelvor: warning: " << band.pband << ": " << missing
             << (missing == 1 ? " contact lacks" : " contacts lack")
             << " a report, serial or six-character locator; a checker may refuse "
             << (missing == 1 ? "its line" : "their lines") << "\n";
  text = std::move(out);
  return true;
}

}  // namespace kelvor
