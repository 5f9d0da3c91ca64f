// Contacts from a digital-mode program, sent as datagrams to the program's
// real UDP socket on the loopback while it runs on the simulated platform:
// each ends logged once, held with a note on row 24 (and its record kept
// for logging by hand), or ignored, and the log, the log text and a
// recount of the score agree.
#include "app/digital_contacts.h"

#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "app/workstation.h"
#include "app/wsjtx_datagrams.h"
#include "base/geo/course.h"
#include "base/platform/udp_inbox.h"
#include "contest/logbook/log_repair.h"
#include "support/wrapped_store.h"

namespace kelvor::test {
namespace {

// The harness with its socket: the program runs as with --wsjtx.
struct DigitalHarness {
  DigitalHarness() {
    std::string why;
    inbox = UdpInbox::Open({"127.0.0.1", 0}, WorthKeeping, why);
    if (!inbox) throw std::runtime_error("no socket on the loopback: " + why);
    h.sim.wsjtx = inbox.get();
  }
  // Sent from a checkpoint, so the program takes them at its next wait.
  void Send(const std::vector<std::string>& datagrams) {
    h.Then([this, datagrams] { ASSERT_TRUE(SendTo(*inbox, datagrams)); });
  }
  // The stored counts are what a recount of the log gives, and the log
  // text has a line for every contact.
  void ExpectInStep() {
    LogFindings found;
    ASSERT_EQ(CompareWithLog(h.program->logbook, false, found), 0);
    EXPECT_FALSE(found.counts) << "the stored counts differ from a recount of the log";
    EXPECT_FALSE(found.lines);
  }
  std::string HandFile() const { return ReadFile(h.File("TEST.DIG.adi")); }

  std::unique_ptr<UdpInbox> inbox;  // outlives the program
  LogHarness h;
};

std::string Row24(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
const char* const kKeyBar =
    "1Help   2Edit   3Map    4Find   5Sched  6QSOs/C 7QSOs/G 8Speed  9Key    0Exit   ";

Contact With(std::function<void(Contact&)> change) {
  Contact c;
  change(c);
  return c;
}

struct Case {
  const char* name;
  std::vector<std::string> datagrams;
  std::string line;    // the log text after it; empty: nothing logged
  std::string row24;   // empty: the key bar as it was
  std::string handLogged;  // the record kept in TEST.DIG.adi, if any
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string kLine = "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD FT8\r\n";
const std::string kLogged = "K1ABC FN31 logged from WSJT-X";

std::vector<std::string> CutAtEveryByte() {
  std::vector<std::string> cuts;
  const std::string adif = LoggedAdif(Contact{});
  for (size_t n = 0; n < adif.size(); n += 1) cuts.push_back(adif.substr(0, n));
  const QsoLoggedBytes q = QsoLoggedWithEnds(Contact{});
  for (size_t n = 0; n < q.myGridEnd; ++n) cuts.push_back(q.bytes.substr(0, n));
  return cuts;
}

std::string WrongMagic() {
  std::string d = LoggedAdif(Contact{});
  d[0] = '\xad' + 1;
  return d;
}

// A QSO Logged whose time on has Qt's null date (the lowest Julian day).
std::string NullDateOn() {
  QsoLoggedBytes q = QsoLoggedWithEnds(Contact{});
  const size_t at = q.fieldEnds[10];  // after the name: the time on
  q.bytes.replace(at, 8, std::string("\x80\0\0\0\0\0\0\0", 8));
  return q.bytes;
}

const Contact kFt4 = With([](Contact& c) {
  c.mode = "MFSK";
  c.submode = "FT4";
});
const Contact kNoGrid = With([](Contact& c) { c.grid = ""; });

std::vector<Case> Cases() {
  const Contact c;
  const std::string adif = LoggedAdif(c), qso = QsoLoggedDatagram(c);
  StreamWriter heartbeat;
  heartbeat.out = Header(0, 2);
  heartbeat.U32(3).String("2.6.1").String("");
  const std::string noGrid = AdifText(kNoGrid).substr(AdifText(kNoGrid).find("<call:"));
  return {
      {"LoggedAdifAlone", {adif}, kLine, kLogged, ""},
      {"QsoLoggedAloneAfterThreeSeconds", {qso}, kLine, kLogged, ""},
      {"QsoLoggedThenLoggedAdif", {qso, adif}, kLine, kLogged, ""},
      {"LoggedAdifThenQsoLogged", {adif, qso}, kLine, kLogged, ""},
      {"CopiesFromTwoInterfacesAndARepeat", {qso, adif, qso, adif, adif}, kLine, kLogged, ""},
      {"Ft4IsMfskWithItsSubmode",
       {QsoLoggedDatagram(kFt4), LoggedAdif(kFt4)},
       "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD MFSK FT4\r\n",
       kLogged,
       ""},
      {"Ft4FromQsoLoggedAlone",
       {QsoLoggedDatagram(kFt4)},
       "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD MFSK FT4\r\n",
       kLogged,
       ""},
      {"SchemaThree", {LoggedAdif(c, 3), QsoLoggedDatagram(c, 3)}, kLine, kLogged, ""},
      {"TheSendersOwnName", {LoggedAdif(c, 2, "JTDX")}, kLine, "K1ABC FN31 logged from JTDX", ""},
      {"ALatin1Name", {LoggedAdif(With([](Contact& x) { x.name = "Ren\xe9 M\xfcller"; }))}, kLine,
       kLogged, ""},
      {"ASixCharacterGrid", {LoggedAdif(With([](Contact& x) { x.grid = "FN31pr"; }))}, kLine,
       kLogged, ""},
      {"ADateJustAfterMidnight",
       {LoggedAdif(With([](Contact& x) {
         x.date = "19911202";
         x.time = "000015";
       }))},
       "FM05 NC B 5 FN31 K1ABC      12/02/91 00:00 ADD FT8\r\n",
       kLogged,
       ""},
      {"BandWithoutFrequency",
       {LoggedAdif(With([](Contact& x) {
         x.withFreq = false;
         x.band = "6m";
       }))},
       "FM05 NC A 5 FN31 K1ABC      12/01/91 14:05 ADD FT8\r\n",
       kLogged,
       ""},
      {"AnotherOwnGridLogsUnderTheStationGrid",
       {LoggedAdif(With([](Contact& x) { x.myGrid = "FM06"; }))},
       kLine,
       "K1ABC FN31 logged from WSJT-X in station grid FM05, not FM06",
       ""},
      {"TheSameOwnSquareSaysNothing",
       {LoggedAdif(With([](Contact& x) { x.myGrid = "FM05ab"; }))}, kLine, kLogged, ""},
      {"ATrueDuplicate",
       {adif, LoggedAdif(With([](Contact& x) { x.time = "142000"; }))},
       kLine,
       "K1ABC FN31 from WSJT-X not logged: a duplicate of 12/01/91 14:05",
       ""},
      {"NoGrid",
       {QsoLoggedDatagram(kNoGrid), LoggedAdif(kNoGrid)},
       "",
       "K1ABC from WSJT-X not logged: no grid; in TEST.DIG.adi",
       noGrid},
      {"NotAGrid",
       {LoggedAdif(With([](Contact& x) { x.grid = "ZZ99"; }))},
       "",
       "K1ABC ZZ99 from WSJT-X not logged: no grid square in ZZ99; in TEST.DIG.adi",
       "<call:5>K1ABC <gridsquare:4>ZZ99 "},
      {"AFrequencyInNoBand",
       {LoggedAdif(With([](Contact& x) { x.freq = "28.074000"; }))},
       "",
       "K1ABC FN31 from WSJT-X not logged: 28.074 MHz is in no band; in TEST.DIG.adi",
       "<freq:9>28.074000 "},
      {"NeitherFrequencyNorBand",
       {LoggedAdif(With([](Contact& x) { x.withFreq = false; }))},
       "",
       "K1ABC FN31 from WSJT-X not logged: no frequency; in TEST.DIG.adi",
       "<call:5>K1ABC "},
      {"AQsoLoggedAloneWithoutGrid",
       {QsoLoggedDatagram(kNoGrid)},
       "",
       "K1ABC from WSJT-X not logged: no grid; in TEST.DIG.adi",
       "<call:5>K1ABC <mode:3>FT8 <rst_sent:3>-07 <qso_date:8>19911201 <time_on:6>140530 "
       "<freq:10>144.174000 <station_callsign:5>W4ABC <my_gridsquare:4>FM05 "},
      {"AQsoLoggedWithANullDateOn",
       {NullDateOn()},
       "",
       "K1ABC FN31 from WSJT-X not logged: no date and time; in TEST.DIG.adi",
       "<freq:10>144.174000 "},
      // Row 24 keeps the first try's problem until the operator has seen
      // it; the second try is in the log.
      {"ASecondTryWithTheGridIsLogged",
       {QsoLoggedDatagram(kNoGrid), LoggedAdif(kNoGrid), QsoLoggedDatagram(c), adif},
       kLine,
       "K1ABC from WSJT-X not logged: no grid; in TEST.DIG.adi",
       noGrid},
      {"AMendedGridTypoIsLogged",
       {LoggedAdif(With([](Contact& x) { x.grid = "ZZ99"; })), adif},
       kLine,
       "K1ABC ZZ99 from WSJT-X not logged: no grid square in ZZ99; in TEST.DIG.adi",
       "<gridsquare:4>ZZ99 "},
      {"AnotherModeInTheSameMinuteIsADuplicate",
       {adif, LoggedAdif(kFt4)},
       kLine,
       "K1ABC FN31 from WSJT-X not logged: a duplicate of 12/01/91 14:05",
       ""},
      {"NotACallSign",
       {LoggedAdif(With([](Contact& x) { x.call = "W4Q?X"; }))},
       "",
       "W4Q?X FN31 from WSJT-X not logged: not a call sign; in TEST.DIG.adi",
       "<call:5>W4Q?X "},
      {"PlainAdifFromASecondaryServer",
       {AdifText(c)},
       kLine,
       "K1ABC FN31 logged from the digital-mode program",
       ""},
      {"WrongMagic", {WrongMagic()}, "", "", ""},
      {"CutShortAtEveryByte", CutAtEveryByte(), "", "", ""},
      {"HeartbeatAndNothing", {heartbeat.out, "", "\xad\xbc\xcb\xda"}, "", "", ""},
  };
}

class DigitalCase : public ::testing::TestWithParam<Case> {};

TEST_P(DigitalCase, EndsLoggedOnceHeldWithANoteOrIgnored) {
  const Case& c = GetParam();
  DigitalHarness d;
  Harness& h = d.h;
  h.Setup();
  d.Send(c.datagrams);
  // Past the wait for a Logged ADIF after a QSO Logged.
  h.Pause(DigitalDesk::kPairSeconds + 1.5);
  h.Then([&] {
    EXPECT_EQ(h.Row(24), c.row24.empty() ? kKeyBar : Row24(c.row24));
    EXPECT_EQ(h.Text(17, 14, 25), c.line.empty() ? ScoreRow("0", "0", "0", "0")
                                                 : ScoreRow("1", "1", "1", "1"));
    d.ExpectInStep();
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), c.line);
  if (c.handLogged.empty()) {
    EXPECT_FALSE(std::filesystem::exists(h.File("TEST.DIG.adi")));
  } else {
    const std::string kept = d.HandFile();
    EXPECT_NE(kept.find("<EOH>\r\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find(c.handLogged), std::string::npos) << kept;
    EXPECT_EQ(kept.substr(kept.size() - 7), "<EOR>\r\n") << kept;
  }
}

INSTANTIATE_TEST_SUITE_P(Datagrams, DigitalCase, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DigitalContacts, AQsoLoggedWaitsThreeSecondsForItsLoggedAdif) {
  DigitalHarness d;
  Harness& h = d.h;
  h.Setup();
  d.Send({QsoLoggedDatagram(Contact{})});
  h.Pause(DigitalDesk::kPairSeconds - 1);
  h.Then([&] {
    EXPECT_EQ(h.Row(24), kKeyBar);
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("0", "0", "0", "0"));
  });
  h.Pause(2);
  h.Then([&] { EXPECT_EQ(h.Row(24), Row24(kLogged)); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), kLine);
}

// Many contacts in one run, each with a call and a square of its own:
// those that log, in the order sent, and those held for logging by hand.
struct ManyContacts {
  Contact Next() {
    Contact c;
    c.call = "K" + std::to_string(n % 10) + std::string(1, char('A' + n / 10 % 26)) + "XX";
    c.grid = "FN" + std::to_string(10 + n);
    ++n;
    return c;
  }
  void Logs(char band, const Contact& c) {
    datagrams.push_back(LoggedAdif(c));
    want += "FM05 NC " + std::string(1, band) + " 5 " + c.grid + " " + c.call +
            std::string(10 - c.call.size(), ' ') + " 12/01/91 14:05 ADD FT8\r\n";
  }
  void Held(const Contact& c) {
    datagrams.push_back(LoggedAdif(c));
    held.push_back(c.call);
  }
  // Sent to a program just started: the log text holds those that log,
  // in the order they came, and the hand file every one held.
  void Check() const {
    DigitalHarness d;
    Harness& h = d.h;
    h.Setup();
    d.Send(datagrams);
    h.Then([&] { d.ExpectInStep(); });
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
    EXPECT_EQ(h.ContactLines(), want);
    const std::string kept = d.HandFile();
    for (const std::string& call : held)
      EXPECT_NE(kept.find("<call:5>" + call), std::string::npos) << call;
  }

  int n = 0;
  std::vector<std::string> datagrams;
  std::string want;
  std::vector<std::string> held;
};

TEST(DigitalContacts, EveryBandEdgeLogsOnItsBandAndJustOutsideIsHeld) {
  ManyContacts many;
  auto at = [&](int64_t hz) {
    Contact c = many.Next();
    char mhz[32];
    std::snprintf(mhz, sizeof mhz, "%lld.%06lld", (long long)(hz / 1'000'000),
                  (long long)(hz % 1'000'000));
    c.freq = mhz;
    return c;
  };
  for (const BandEdges& b : BandPlan()) {
    for (int64_t hz : {b.lowHz, b.highHz}) many.Logs(b.code, at(hz));
    for (int64_t hz : {b.lowHz - 1, b.highHz + 1})
      if (!BandOfFrequency(hz)) many.Held(at(hz));
  }
  many.Check();
}

TEST(DigitalContacts, EveryAdifBandNameWithoutFrequencyLogsOnItsBand) {
  // ADIF's names in either case; every band above 47 GHz is the Other band.
  const std::vector<std::pair<std::string, char>> names = {
      {"6M", 'A'},   {"2m", 'B'},    {"1.25m", 'C'}, {"70CM", 'D'}, {"33cm", '9'},   {"23cm", 'E'},
      {"13CM", 'F'}, {"9cm", 'G'},   {"6cm", 'H'},   {"3cm", 'I'},  {"1.25cm", 'J'}, {"6MM", 'K'},
      {"4mm", 'L'},  {"2.5mm", 'L'}, {"2MM", 'L'},   {"1mm", 'L'},  {"SubMM", 'L'},
  };
  // ADIF bands the log keeps none of, and names of no ADIF band.
  const std::vector<std::string> noBand = {"10m", "1.25", "70 cm", "light"};
  ManyContacts many;
  auto named = [&](const std::string& band) {
    Contact c = many.Next();
    c.withFreq = false;
    c.band = band;
    return c;
  };
  for (const auto& [name, code] : names) many.Logs(code, named(name));
  for (const std::string& name : noBand) many.Held(named(name));
  many.Check();
}

TEST(DigitalContacts, ATransverterIfIsTheBandItGoesOutOn) {
  DigitalHarness d;
  Harness& h = d.h;
  h.options.transverters = {*ParseTransverter("E:144:1152")};
  h.Setup();
  d.Send({LoggedAdif(Contact{})});  // 144.174 on the radio: 1296.174
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM05 NC E 5 FN31 K1ABC      12/01/91 14:05 ADD FT8\r\n");
}

// Rows 18 to 23 (the form and the work area) and the cursor.
std::string TheForm(Harness& h) {
  std::string s = h.Snapshot().substr(size_t(17 * 80 * 2), size_t(6 * 80 * 2));
  const CursorState& c = h.program->screen.cells.cursor;
  return s + "@" + std::to_string(c.row) + "," + std::to_string(c.col) + (c.visible ? "+" : "-");
}

TEST(DigitalContacts, AContactArrivesWhileACallIsHalfTyped) {
  DigitalHarness d;
  Harness& h = d.h;
  h.Setup();
  h.Type("A\r\r");  // band A, mode SSB
  h.Type("W1A");    // half a call
  std::string before;
  uint8_t fieldColour = 0;
  h.Then([&] {
    before = TheForm(h);
    fieldColour = h.program->screen.colour.attr;
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_EQ(h.Text(15 - 8, 47 + 3 * 1, 3), " 18");  // FM18 on the map of band A
  });
  d.Send({LoggedAdif(With([](Contact& c) {
    c.grid = "FM18";
    c.freq = "50.313000";
  }))});
  h.Then([&] {
    EXPECT_EQ(TheForm(h), before);
    EXPECT_EQ(h.program->screen.colour.attr, fieldColour);
    EXPECT_EQ(h.Row(24), Row24("K1ABC FM18 logged from WSJT-X"));
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(h.Text(15 - 8, 47 + 3 * 1, 3), " \xb1\xb1");
  });
  // The call goes on from where it was, and the form logs as usual.
  h.Type("W\r");
  h.Type("FN20\r");
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Row(24), kKeyBar);
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("2", "2", "2", "4"));
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(),
            "FM05 NC A 5 FM18 K1ABC      12/01/91 14:05 ADD FT8\r\n"
            "FM05 NC A 4 FN20 W1AW       12/01/91 14:05 ADD\r\n");
}

// The station in the program's DX call box, before the contact: row 24
// tells whether it is a duplicate or a new grid, the form keeps what is
// typed, and nothing is logged from a Status.
TEST(DigitalContacts, AStatusTellsOfTheDxStationAndLogsNothing) {
  DigitalHarness d;
  Harness& h = d.h;
  h.Setup();
  d.Send({LoggedAdif(Contact{})});  // K1ABC FN31 on band B
  h.Type("W1A");                    // half a call
  std::string before;
  h.Then([&] { before = TheForm(h); });
  struct Step {
    std::string status, row24;
  };
  const std::vector<Step> steps = {
      {StatusDatagram(144'174'000, "K1ABC", "FN31"),
       "K1ABC FN31: duplicate, worked 12/01/91 14:05  " + CourseLine(GridCourse("FM05", "FN31"))},
      {StatusDatagram(144'174'000, "W1AW", "FN42"),
       "W1AW FN42: needed, new grid  " + CourseLine(GridCourse("FM05", "FN42"))},
      {StatusDatagram(144'174'000, "W1AW", "FN31"),
       "W1AW FN31: needed  " + CourseLine(GridCourse("FM05", "FN31"))},
      {StatusDatagram(50'313'000, "K1ABC", "FN31"),
       "K1ABC FN31: needed, new grid  " + CourseLine(GridCourse("FM05", "FN31"))},
      {StatusDatagram(144'174'000, "N1XX", ""), "N1XX: needed"},
      {StatusDatagram(144'174'000, "N1XX", "FN4"), "N1XX: needed"},  // still being typed
      {StatusDatagram(144'174'000, "N1YY", "\x01\x02\x03\x04"), "N1YY: needed"},
  };
  for (const Step& s : steps) {
    d.Send({s.status});
    h.Then([&] {
      EXPECT_EQ(h.Row(24), Row24(s.row24));
      EXPECT_EQ(TheForm(h), before);
      EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("1", "1", "1", "1"));
    });
  }
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), kLine);
}

std::string DecodeDatagram(const std::string& text) {
  StreamWriter w;
  w.out = Header(wsjtx::kDecode, 2);
  w.Unsigned(1, 1).U32(50'400'000).U32(uint32_t(-7)).U64(0).U32(1500).String("~").String(text);
  w.Unsigned(0, 1).Unsigned(0, 1);  // low confidence, off air
  return w.out;
}

// A Highlight Callsign as the program reads it: "K1ABC red" or "K1ABC
// clear" (its own colours back), with the program it is addressed to.
std::string HighlightOf(const std::string& d) {
  auto number = [&](size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(d.at(at + size_t(i)));
    return v;
  };
  if (number(0, 4) != wsjtx::kMagic || number(8, 4) != wsjtx::kHighlight) return "not a highlight";
  size_t at = 12;
  auto text = [&] {
    const size_t n = number(at, 4);
    std::string s = d.substr(at + 4, n);
    at += 4 + n;
    return s;
  };
  const std::string id = text(), call = text();
  const uint64_t kind = number(at, 1);
  const HighlightColour bg{uint8_t(number(at + 3, 2) >> 8), uint8_t(number(at + 5, 2) >> 8),
                           uint8_t(number(at + 7, 2) >> 8)};
  const bool cleared = kind == 0 && number(at + 11, 1) == 0;  // the foreground none too
  auto same = [&](HighlightColour c) {
    return kind == 1 && c.red == bg.red && c.green == bg.green && c.blue == bg.blue;
  };
  const std::string colour = same(DigitalDesk::kDuplicateColour) ? "duplicate"
                             : same(DigitalDesk::kNewGridColour) ? "new grid"
                             : cleared                           ? "clear"
                                                                 : "other";
  return id + " " + call + " " + colour;
}

std::vector<std::string> Highlights(ProgramSocket& s) {
  std::vector<std::string> out;
  for (const std::string& d : s.Received()) out.push_back(HighlightOf(d));
  return out;
}

// The decoded calls that are duplicates or in a new grid are coloured in
// the program's window, and put right when that changes; only with the
// option, and only to the socket the program sends from.
TEST(DigitalContacts, DecodedCallsAreColouredInTheProgramsWindow) {
  for (const bool option : {true, false}) {
    SCOPED_TRACE(option ? "--wsjtx-highlight" : "without it");
    DigitalHarness d;
    Harness& h = d.h;
    h.options.wsjtxHighlight = option;
    h.Setup();
    ProgramSocket program, other;
    using List = std::vector<std::string>;
    auto exchange = [&](ProgramSocket& from, const List& datagrams, const List& expected) {
      h.Then([&, datagrams] { ASSERT_TRUE(from.Send(*d.inbox, datagrams)); });
      h.Then([&, expected] {
        EXPECT_EQ(Highlights(program), option ? expected : List{});
        EXPECT_EQ(Highlights(other), List{});
      });
    };
    exchange(other, {LoggedAdif(Contact{})}, {});  // K1ABC FN31 on band B
    exchange(program, {StatusDatagram(144'174'000, "", "")}, {});
    exchange(program,
             {DecodeDatagram("CQ K1ABC FN31"), DecodeDatagram("CQ W1AW FN42"),
              DecodeDatagram("W1AW N1XX FN31"), DecodeDatagram("K1ABC W1AW -07"),
              DecodeDatagram("CQ K1ABC FN31")},
             {"WSJT-X K1ABC duplicate", "WSJT-X W1AW new grid"});
    // Worked: a new grid no more, a duplicate now.
    exchange(program, {LoggedAdif(With([](Contact& c) {
               c.call = "W1AW";
               c.grid = "FN42";
             }))},
             {"WSJT-X W1AW duplicate"});
    // On 6 m nothing was worked: every square decoded is new there.
    exchange(program, {StatusDatagram(50'313'000, "", "")},
             {"WSJT-X K1ABC new grid", "WSJT-X N1XX new grid", "WSJT-X W1AW new grid"});
    // Back on 2 m: N1XX's FN31 is worked there, so back to the program's
    // own colours.
    exchange(program, {StatusDatagram(144'174'000, "", "")},
             {"WSJT-X K1ABC duplicate", "WSJT-X N1XX clear", "WSJT-X W1AW duplicate"});
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
  }
}

TEST(DigitalContacts, DigJoinsTheSpaceBarOnlyWithADigitalModeProgram) {
  for (bool wsjtx : {false, true}) {
    SCOPED_TRACE(wsjtx);
    DigitalHarness d;
    Harness& h = d.h;
    if (!wsjtx) h.sim.wsjtx = nullptr;
    h.Setup();
    h.Type("B\r");
    h.Type(" ");  // from SSB
    h.Then([&] { EXPECT_EQ(h.Text(19, 28, 3), wsjtx ? "DIG" : "AM "); });
    h.Type(" ");
    h.Then([&] { EXPECT_EQ(h.Text(19, 28, 3), wsjtx ? "AM " : "FM "); });
    if (wsjtx) {
      h.Type("    ");  // FM, CW, SSB, DIG
      h.Then([&] { EXPECT_EQ(h.Text(19, 28, 3), "DIG"); });
      h.Type("\rW1AW\rFN31\r\r");
    }
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
    // Typed by hand: the mode digit of DIG and nothing after the contact.
    EXPECT_EQ(h.ContactLines(), wsjtx ? "FM05 NC B 5 FN31 W1AW       12/01/91 14:05 ADD\r\n" : "");
  }
}

TEST(DigitalContacts, OnAServerAnotherStationsScoreTableShowsTheContact) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation digital(h.storeUri, "FM05");
  h.Setup();
  h.Type("B\r\r");
  h.Type("W1");  // half a call typed here
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("0", "0", "0", "0"));
    // The other station's program logs a contact from its WSJT-X.
    DigitalDesk desk(digital.program());
    std::deque<std::string> news = {LoggedAdif(Contact{})};
    while (desk.TakeNews(news)) news.clear();
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(h.Text(20, 8, 3), "W1_");
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), kLine);
}

// A run cut off between a contact's insert and its line: the next start
// writes that line, and takes a DIG contact's line with its exact mode for
// the contact's own.
TEST(DigitalContacts, TheStartUpsMendTakesADigLineForItsContact) {
  DigitalHarness d;
  Harness& h = d.h;
  h.Setup();
  d.Send({LoggedAdif(Contact{})});
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  h.program.reset();
  {
    OtherStation other(h);
    PositionInfo pos;
    QsoRecord q = MakeQso("FM05", 'A', "EM95", "N4Q", DateToDay(120191), 1411, 4, "NC");
    ASSERT_EQ(other.Open(pos, "TEST.DT2"), 0);
    ASSERT_EQ(other.Call(op::kInsert, pos, q, ""), 0);
    other.Call(op::kClose, pos, q, "");
  }
  h.Setup();
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 41), "1 missing line added to the log text file"); });
  h.Enter();
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), kLine + "FM05 NC A 4 EM95 N4Q        12/01/91 14:11 ADD\r\n");
}

// Nothing lost: a contact the log cannot take while another station holds
// a record it needs waits, and is logged once the record is free.
TEST(DigitalContacts, AContactHeldUpWaitsAndIsLoggedOnce) {
  DigitalHarness d;
  Harness& h = d.h;
  h.OnServer();
  OtherWorkstation other(h.storeUri, "FM05");
  h.Setup();
  h.Then([&] {
    ASSERT_EQ(LockAllRecord(other.program().logbook), 0);
    ASSERT_TRUE(SendTo(*d.inbox, {LoggedAdif(Contact{})}));
  });
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Row24("K1ABC FN31 from WSJT-X waits: another station holds a record"));
    EXPECT_EQ(h.ContactLines(), "");
    EXPECT_EQ(UnlockAllRecord(other.program().logbook), 0);
  });
  h.Pause(3);
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Row24(kLogged));
    d.ExpectInStep();
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), kLine);
}

// A score file that takes no update, as a full disk refuses one: a
// contact goes into the log and its line is written, and its count cannot
// be stored.
class ScoreFileFull final : public ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;
  int16_t Update(int64_t, std::span<const uint8_t>, const std::vector<std::string>&) override {
    return status::kDiskFull;
  }
};

// A digital contact in the log whose count could not be stored goes the
// way of one from the form: the status is shown, and the run ends with
// status 1 (the next start counts the log again).
TEST(DigitalContacts, ACountThatCannotBeStoredIsShownAndEndsTheRun) {
  DigitalHarness d;
  Harness& h = d.h;
  h.options.store = std::make_shared<WrappedBackend>(
      h.dir.path(), [](const std::string& name, std::unique_ptr<RecordStore> opened) {
        if (!name.ends_with(".DT3")) return opened;
        return std::unique_ptr<RecordStore>(std::make_unique<ScoreFileFull>(std::move(opened)));
      });
  h.Setup();
  d.Send({LoggedAdif(Contact{})});
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Row24("18) Disk full. Record not added."));
    const std::string prompt = "Press  \x11\xbd ENTER  to continue. ";
    EXPECT_EQ(h.Text(25, 1, int(prompt.size())), prompt);
  });
  h.Enter();
  EXPECT_EQ(h.Run(), 1);
  EXPECT_EQ(WithoutDetails(ReadFile(h.File("TEST.DT5"))), kLine);
  EXPECT_FALSE(std::filesystem::exists(h.File("TEST.DIG.adi")));
}

}  // namespace
}  // namespace kelvor::test
