#include "app/digital_contact.h"

#include <cstdio>
#include <cstring>

#include "app/contact_origin.h"
#include "app/startup.h"
#include "base/digital/adif_record.h"
#include "contest/core/band_plan.h"
#include "contest/core/bands.h"
#include "contest/core/calendar.h"
#include "contest/core/modes.h"
#include "contest/core/zero_padded.h"

namespace kelvor {

namespace {

// Day number 1 (1 January 1900) is Julian day 2415021.
constexpr int64_t kJulianDayBefore1900 = 2415020;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// The band of an ADIF band name in any case, for a record that gives no
// frequency; 0 for a name of no band the log keeps.
char BandOfAdifName(const std::string& name) {
  const std::string upper = Upper(name);
  for (const Band& b : kBands)
    if (b.adif && upper == Upper(b.adif)) return b.code;
  for (const OtherBandPart& part : kOtherBandParts)
    if (part.adif && upper == Upper(part.adif)) return kBands[kOtherBand].code;
  return 0;
}

std::string Trimmed(const std::string& s) {
  const size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// Printable ASCII only, and short, for row 24.
std::string Shown(const std::string& s, size_t most) {
  std::string out;
  for (unsigned char c : s.substr(0, most)) out += c >= ' ' && c <= '~' ? char(c) : '?';
  return out;
}

// A day of the log (its years are 1950..2049) from a Julian day; 0 when
// outside them (a null date is the lowest Julian day there is).
int32_t DayOfJulian(int64_t julianDay) {
  const int64_t first = DateToDay(10150) + kJulianDayBefore1900;
  const int64_t last = DateToDay(123149) + kJulianDayBefore1900;
  if (julianDay < first || julianDay > last) return 0;
  return int32_t(julianDay - kJulianDayBefore1900);
}

// "YYYYMMDD" to a day number of the log; 0 when it is no such date.
int32_t DayOfAdifDate(const std::string& s) {
  if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int year = std::stoi(s.substr(0, 4)), mmdd = std::stoi(s.substr(4));
  if (year < 1950 || year > 2049) return 0;
  const int32_t mmddyy = mmdd * 100 + year % 100;
  const int32_t day = DateToDay(mmddyy);
  return DayToDate(day) == mmddyy ? day : 0;
}

// The seconds of "HHMMSS"; -1 for "HHMM" and anything else.
int SecondsOfAdifTime(const std::string& s) {
  if (s.size() != 6 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int ss = std::stoi(s.substr(4, 2));
  return ss < 60 ? ss : -1;
}

// "HHMM" or "HHMMSS" to hhmm; -1 when it is no time of day.
int HhmmOfAdifTime(const std::string& s) {
  if ((s.size() != 4 && s.size() != 6) || s.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int hh = std::stoi(s.substr(0, 2)), mm = std::stoi(s.substr(2, 2));
  const int ss = s.size() == 6 ? std::stoi(s.substr(4, 2)) : 0;
  return hh < 24 && mm < 60 && ss < 60 ? hh * 100 + mm : -1;
}

// What the two messages give alike, before it is judged.
struct Given {
  std::string call, grid, ownGrid, program;
  int64_t hz = -1;  // -1: no frequency
  char adifBand = 0;
  bool adifBandGiven = false;
  int32_t day = 0;  // 0: no date
  int hhmm = -1;    // -1: no time
  int seconds = -1;
  DigitalMode mode;
  std::string reportSent, reportReceived, serialSent, serialReceived, operatorCall;
};

// One detail as sent, taken when sound; else named in `leftOut`.
void TakeDetail(const std::string& what, const std::string& sent, bool sound,
                std::string& into, std::string& leftOut) {
  if (sent.empty()) return;
  if (sound) {
    into = sent;
    return;
  }
  leftOut += (leftOut.empty() ? "" : "; ") + what + " \"" + Shown(sent, 12) + "\" left out";
}

int32_t SerialOf(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(text);
}

// The details of a contact that goes into the log.
void JudgeDetails(const DigitalStation& s, const Given& g, DigitalContact& c) {
  ContactDetails& d = c.details;
  d = s.own;
  d.exact = c.mode;
  d.seconds = g.hhmm >= 0 ? g.seconds : -1;
  if (g.hz >= 0) {
    const AntennaFrequency air = AntennaFor(g.hz, s.transverters, s.currentBand);
    if (air.band == c.q.band) d.hz = air.hz;
  }
  std::string& out = c.leftOut;
  const std::string locator = Upper(g.grid), own = Upper(g.ownGrid);
  if (locator.size() > 4) TakeDetail("locator", locator, LocatorAccepted(locator), d.locator, out);
  if (own.size() > 4) TakeDetail("own locator", own, LocatorAccepted(own), d.ownLocator, out);
  TakeDetail("report sent", g.reportSent, ReportAccepted(g.reportSent), d.reportSent, out);
  TakeDetail("report received", g.reportReceived, ReportAccepted(g.reportReceived),
             d.reportReceived, out);
  std::string serial;
  TakeDetail("serial sent", g.serialSent, SerialOf(g.serialSent) > 0, serial, out);
  d.serialSent = SerialOf(serial);
  serial.clear();
  TakeDetail("serial received", g.serialReceived, SerialOf(g.serialReceived) > 0, serial, out);
  d.serialReceived = SerialOf(serial);
  const std::optional<std::string> op = OperatorCallOf(g.operatorCall);
  std::string taken;
  TakeDetail("operator", g.operatorCall, op && !op->empty(), taken, out);
  if (!taken.empty()) d.operatorCall = *op;
}

DigitalContact Judge(const DigitalStation& s, const Given& g) {
  DigitalContact c;
  c.program = g.program.empty() ? "the digital-mode program" : Shown(g.program, 20);
  QsoRecord& q = c.q;
  SetText(q.stationGrid, s.grid);
  SetText(q.stationState, s.state);
  q.mode = mode::kDig;
  std::string call = Upper(g.call);
  SetText(q.call, Shown(call, 10));
  CheckCall(call);
  const std::string square = Upper(g.grid.substr(0, 4));
  SetText(q.grid, Shown(square, 4));
  if (g.hz >= 0)
    q.band = AntennaFor(g.hz, s.transverters, s.currentBand).band;
  else q.band = g.adifBand;
  q.date = g.day;
  q.time = int16_t(g.hhmm < 0 ? 0 : g.hhmm);

  if (call.empty() || call.size() > sizeof q.call) c.problem = "not a call sign";
  else if (square.empty()) c.problem = "no grid";
  else if (!GridTest(square)) c.problem = "no grid square in " + Shown(g.grid, 6);
  else if (g.hz >= 0 && !q.band) c.problem = MegahertzText(g.hz, 14) + " MHz is in no band";
  else if (!q.band) c.problem = g.adifBandGiven ? "a band of no contest" : "no frequency";
  else if (!g.day || g.hhmm < 0) c.problem = "no date and time";
  c.mode = FitsLogLine(g.mode) ? g.mode
           : FitsLogLine({g.mode.mode, ""}) ? DigitalMode{g.mode.mode, ""}
                                            : DigitalMode{};
  const std::string own = Upper(g.ownGrid.substr(0, 4));
  if (!own.empty() && own != GetText(q.stationGrid)) c.otherOwnGrid = Shown(own, 4);
  if (c.problem.empty()) JudgeDetails(s, g, c);
  return c;
}

std::optional<DigitalContact> FromAdif(const DigitalStation& s, std::string_view adif,
                                       const std::string& program) {
  AdifRecord r;
  if (!ReadAdifRecord(adif, r) || Trimmed(r.Get("CALL")).empty()) return std::nullopt;
  Given g;
  g.program = program;
  g.call = Trimmed(r.Get("CALL"));
  g.grid = Trimmed(r.Get("GRIDSQUARE"));
  g.ownGrid = Trimmed(r.Get("MY_GRIDSQUARE"));
  if (const std::string freq = Trimmed(r.Get("FREQ")); !freq.empty()) {
    const int64_t hz = ParseMegahertz(freq);
    if (hz > 0) g.hz = hz;
  }
  const std::string band = Trimmed(r.Get("BAND"));
  g.adifBandGiven = !band.empty();
  g.adifBand = BandOfAdifName(band);
  g.day = DayOfAdifDate(Trimmed(r.Get("QSO_DATE")));
  g.hhmm = HhmmOfAdifTime(Trimmed(r.Get("TIME_ON")));
  g.seconds = SecondsOfAdifTime(Trimmed(r.Get("TIME_ON")));
  g.mode = {Trimmed(r.Get("MODE")), Trimmed(r.Get("SUBMODE"))};
  g.reportSent = Trimmed(r.Get("RST_SENT"));
  g.reportReceived = Trimmed(r.Get("RST_RCVD"));
  g.serialSent = Trimmed(r.Get("STX"));
  g.serialReceived = Trimmed(r.Get("SRX"));
  g.operatorCall = Trimmed(r.Get("OPERATOR"));
  DigitalContact c = Judge(s, g);
  c.adif = r.text;
  return c;
}

std::string AdifDate(int32_t day) {
  const std::string mmddyy = ZeroPadded(DayToDate(day), 6);
  const int yy = std::stoi(mmddyy.substr(4));
  return std::to_string(yy < 50 ? 2000 + yy : 1900 + yy) + mmddyy.substr(0, 4);
}

std::optional<DigitalContact> FromQsoLogged(const DigitalStation& s, const WsjtxMessage& m) {
  const QsoLogged& l = m.qso;
  if (Trimmed(l.dxCall).empty()) return std::nullopt;
  Given g;
  g.program = m.id;
  g.call = Trimmed(l.dxCall);
  g.grid = Trimmed(l.dxGrid);
  g.ownGrid = Trimmed(l.myGrid);
  if (l.hz > 0 && l.hz < uint64_t(1) << 62) g.hz = int64_t(l.hz);
  if (l.timeOn.Valid()) {
    g.day = DayOfJulian(l.timeOn.julianDay);
    const int64_t minutes = l.timeOn.msOfDay / 60'000;
    g.hhmm = int(minutes / 60 * 100 + minutes % 60);
    g.seconds = int(l.timeOn.msOfDay / 1000 % 60);
  }
  g.mode = DigitalModeNamed(Upper(Trimmed(l.mode)));
  g.reportSent = Trimmed(l.reportSent);
  g.reportReceived = Trimmed(l.reportReceived);
  g.operatorCall = Trimmed(l.operatorCall);
  DigitalContact c = Judge(s, g);
  // The record the program would have sent, for logging by hand.
  char mhz[32] = "";
  if (g.hz > 0)
    std::snprintf(mhz, sizeof mhz, "%lld.%06lld", (long long)(g.hz / 1'000'000),
                  (long long)(g.hz % 1'000'000));
  const std::string time =
      l.timeOn.Valid() ? ZeroPadded(int32_t(l.timeOn.msOfDay / 1000 / 3600), 2) +
                             ZeroPadded(int32_t(l.timeOn.msOfDay / 1000 / 60 % 60), 2) +
                             ZeroPadded(int32_t(l.timeOn.msOfDay / 1000 % 60), 2)
                       : "";
  c.adif = AdifField("call", l.dxCall) + AdifField("gridsquare", l.dxGrid) +
           AdifField("mode", g.mode.mode) + AdifField("submode", g.mode.submode) +
           AdifField("rst_sent", l.reportSent) + AdifField("rst_rcvd", l.reportReceived) +
           AdifField("qso_date", g.day ? AdifDate(g.day) : "") + AdifField("time_on", time) +
           AdifField("freq", mhz) + AdifField("station_callsign", l.myCall) +
           AdifField("my_gridsquare", l.myGrid) + AdifField("tx_pwr", l.txPower) +
           AdifField("comment", l.comments) + AdifField("name", l.name) +
           AdifField("operator", l.operatorCall) + "<EOR>";
  return c;
}

}  // namespace

std::string DigitalContact::Key() const {
  return GetTrimmed(q.call) + "/" + q.band + "/" + std::to_string(q.date) + "/" +
         std::to_string(q.time);
}

std::string DigitalContact::Content() const {
  return Key() + "/" + GetText(q.grid) + "/" + details.locator + "/" + mode.mode + "/" +
         mode.submode + "/" + details.reportSent + "/" + details.reportReceived + "/" + problem;
}

std::optional<DigitalContact> ContactOf(const Program& p, const WsjtxMessage& m) {
  if (m.type != wsjtx::kLoggedAdif && m.type != wsjtx::kQsoLogged) return std::nullopt;
  const DigitalStation s{GetText(p.config.stationGrid), GetText(p.config.stationState),
                         p.options.transverters, p.form.entry.band,
                         OwnDetails(p, ContactSource::kDigital)};
  if (m.type == wsjtx::kLoggedAdif) return FromAdif(s, m.adif, m.id);
  return FromQsoLogged(s, m);
}

std::optional<DigitalContact> ContactOfAdif(const DigitalStation& station, std::string_view adif,
                                            const std::string& program) {
  return FromAdif(station, adif, program);
}

}  // namespace kelvor
