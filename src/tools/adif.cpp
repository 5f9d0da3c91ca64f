// ADIF 3.1 for logbook programs.
#include <algorithm>
#include <cstdio>

#include "contest/core/band_plan.h"
#include "contest/core/printable_text.h"
#include "contest/core/zero_padded.h"
#include "tools/band_names.h"
#include "tools/contest_view.h"
#include "tools/formats.h"
#include "tools/sections.h"

namespace kelvor {

namespace {

// <NAME:length>data; the length counts bytes. Empty values are left out.
void Field(std::string& out, const char* name, const std::string& value) {
  if (value.empty()) return;
  out += '<';
  out += name;
  out += ':' + std::to_string(value.size()) + '>' + value + ' ';
}

// A DIG contact in the mode it was received in; one typed by hand (none
// came with it) in the mode the operator names, counted for the warning.
DigitalMode ExactMode(const ExportQso& q, const ExportFields& fields, int& typed) {
  if (q.mode->number != mode::kDig) return {};
  if (q.digital.Known()) return q.digital;
  ++typed;
  return DigitalModeNamed(fields.digitalMode);
}

struct AdifRecords {
  std::string header;
  std::vector<std::pair<std::string, std::string>> records;  // station grid, record
};

AdifRecords Records(const ContestLog& log, const ExportFields& fields, std::time_t created,
                    std::ostream& warnings) {
  std::tm utc{};
  gmtime_r(&created, &utc);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d%02d%02d", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  // CONTEST_ID only where the contest counts the contact: a logbook then
  // files nothing else under the contest.
  const ContestRules* rules = ContestOf(log, fields);
  ContestView view;
  if (rules) view = ViewOf(log, *rules, fields.otherBand);
  const std::string call = fields.call.empty() ? log.stationCall : fields.call;

  AdifRecords a;
  a.header = "KELVOR log of contest " + log.name + "\r\n";
  Field(a.header, "ADIF_VER", "3.1.0");
  Field(a.header, "PROGRAMID", "KELVOR");
  Field(a.header, "PROGRAMVERSION", KELVOR_VERSION);
  Field(a.header, "CREATED_TIMESTAMP", stamp);
  a.header += "<EOH>\r\n";
  // A record without BAND or FREQ is refused by strict readers, and the
  // log holds no frequencies: a contact without an ADIF band stays out.
  int unnamed = 0, light = 0, typedDig = 0;
  std::vector<std::string> badStates;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const ExportQso& q = log.qsos[i];
    std::optional<BandNames> band = NamesOfBand(q.band, fields.otherBand);
    if (!band) {
      ++unnamed;
      continue;
    }
    if (!band->adif) {
      ++light;
      continue;
    }
    // A state the Cabrillo LOCATION cannot come from is no MY_STATE either.
    const bool stateKnown = q.stationState.empty() || !SectionsOfState(q.stationState).empty();
    if (!stateKnown && std::find(badStates.begin(), badStates.end(), q.stationState) ==
                           badStates.end())
      badStates.push_back(q.stationState);
    // Each detail the log keeps is written; without them the record is
    // what it always was.
    const ContactDetails& d = q.details;
    auto either = [](const std::string& full, const std::string& square) {
      return full.empty() ? square : full;
    };
    auto serial = [](int32_t n) { return n > 0 ? std::to_string(n) : std::string(); };
    std::string out;
    Field(out, "CALL", q.call);
    Field(out, "QSO_DATE",
          ZeroPadded(q.year, 4) + ZeroPadded(q.month, 2) + ZeroPadded(q.dayOfMonth, 2));
    Field(out, "TIME_ON",
          ZeroPadded(q.hour, 2) + ZeroPadded(q.minute, 2) +
              (d.seconds >= 0 ? ZeroPadded(d.seconds, 2) : ""));
    Field(out, "BAND", band->adif);
    Field(out, "FREQ", d.hz > 0 ? ExactMegahertz(d.hz) : "");
    const DigitalMode exact = ExactMode(q, fields, typedDig);
    Field(out, "MODE", exact.Known() ? exact.mode : q.mode->adif);
    Field(out, "SUBMODE", exact.submode);
    Field(out, "RST_SENT", d.reportSent);
    Field(out, "RST_RCVD", d.reportReceived);
    Field(out, "STX", serial(d.serialSent));
    Field(out, "SRX", serial(d.serialReceived));
    Field(out, "GRIDSQUARE", either(d.locator, q.grid));
    Field(out, "MY_GRIDSQUARE", either(d.ownLocator, q.stationGrid));
    Field(out, "OPERATOR", d.operatorCall);
    Field(out, "APP_KELVOR_WORKSTATION", PrintableText(d.workstation));
    Field(out, "STATION_CALLSIGN", call);
    Field(out, "MY_STATE", stateKnown ? q.stationState : "");
    if (rules && view.standing[i] == Standing::kCounted) Field(out, "CONTEST_ID", rules->adifId);
    // A contest of distance rules is filed under the name of its rules.
    if (!rules && log.rules->distanceScoring) Field(out, "CONTEST_ID", log.rules->name);
    out += "<EOR>\r\n";
    a.records.emplace_back(q.stationGrid, std::move(out));
  }
  WarnOtherBandLeftOut(warnings, unnamed, "ADIF");
  if (typedDig > 0)
    warnings << "kelvor: warning: " << typedDig << " DIG " << (typedDig == 1 ? "contact" : "contacts")
             << " typed by hand written as " << fields.digitalMode
             << " (--digital-mode names another)\n";
  if (light > 0)
    warnings << "kelvor: warning: " << light << (light == 1 ? " contact" : " contacts")
             << " by light left out of the ADIF file, which has no band for light\n";
  if (!badStates.empty())
    warnings << "kelvor: warning: the station state " << ChoiceList(badStates, " and ")
             << " is no US state or Canadian province; MY_STATE is left out where it stood\n";
  return a;
}

}  // namespace

void WriteAdif(const ContestLog& log, const ExportFields& fields, std::time_t created,
               std::string& text, std::ostream& warnings) {
  AdifRecords a = Records(log, fields, created, warnings);
  text = std::move(a.header);
  for (const auto& [grid, record] : a.records) text += record;
}

std::map<std::string, AdifFile> WriteAdifByGrid(const ContestLog& log, const ExportFields& fields,
                                                std::time_t created, std::ostream& warnings) {
  AdifRecords a = Records(log, fields, created, warnings);
  std::map<std::string, AdifFile> files;
  for (const auto& [grid, record] : a.records) {
    AdifFile& f = files.try_emplace(grid, AdifFile{a.header}).first->second;
    f.text += record;
    ++f.contacts;
  }
  return files;
}

}  // namespace kelvor
