// ADIF 3.1 for logbook programs.
#include <cstdio>

#include "export/formats.h"

namespace kelvor {

namespace {

constexpr const char* kAdifBands[13] = {"6m",  "2m",  "1.25m",  "70cm", "33cm", "23cm", "13cm",
                                        "9cm", "6cm", "3cm", "1.25cm", "6mm", nullptr};
constexpr const char* kAdifModes[5] = {"", "AM", "FM", "CW", "SSB"};

// <NAME:length>data; the length counts bytes. Empty values are left out.
void Field(std::string& out, const char* name, const std::string& value) {
  if (value.empty()) return;
  out += '<';
  out += name;
  out += ':' + std::to_string(value.size()) + '>' + value + ' ';
}

std::string Digits(int width, int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

}  // namespace

void WriteAdif(const ContestLog& log, const ExportFields& fields, std::time_t created,
               std::string& text) {
  std::tm utc{};
  gmtime_r(&created, &utc);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d%02d%02d", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  const std::string contest = ContestOf(log, fields).value_or("");

  std::string out = "KELVOR log of contest " + log.name + "\r\n";
  Field(out, "ADIF_VER", "3.1.0");
  Field(out, "PROGRAMID", "KELVOR");
  Field(out, "PROGRAMVERSION", KELVOR_VERSION);
  Field(out, "CREATED_TIMESTAMP", stamp);
  out += "<EOH>\r\n";
  for (const ExportQso& q : log.qsos) {
    Field(out, "CALL", q.call);
    Field(out, "QSO_DATE", Digits(4, q.year) + Digits(2, q.month) + Digits(2, q.dayOfMonth));
    Field(out, "TIME_ON", Digits(2, q.hour) + Digits(2, q.minute));
    if (kAdifBands[q.band]) Field(out, "BAND", kAdifBands[q.band]);
    Field(out, "MODE", kAdifModes[q.mode]);
    Field(out, "GRIDSQUARE", q.grid);
    Field(out, "MY_GRIDSQUARE", q.stationGrid);
    Field(out, "STATION_CALLSIGN", log.stationCall);
    Field(out, "MY_STATE", q.stationState);
    Field(out, "CONTEST_ID", contest);
    out += "<EOR>\r\n";
  }
  text = std::move(out);
}

}  // namespace kelvor
