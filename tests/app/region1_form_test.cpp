// A contest of distance rules on the logging form: the rules kept with
// the contest, the station's locator, and each contact's report, serial
// and locator typed in their fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/exchange_fields.h"
#include "app/logging_script.h"
#include "contest/core/contact_details.h"
#include "contest/core/logging_rules.h"
#include "contest/core/serial_numbers.h"
#include "screens/stations/station_lists.h"
#include "tools/run_export.h"

namespace kelvor::test {
namespace {

const std::string kLogPrompt = "Log contact (\x11\xbd ENTER or N)? ";

// A harness for a contest made with --rules IARU-R1 at JN87UE.
struct RegionOneHarness : LogHarness {
  RegionOneHarness() { options.rules = RulesNamed("IARU-R1"); }
  void SetupHere() { Setup("TEST", "0", "jn87ue", "", "OE3ABC"); }
};

// A contact on the first pass: band, mode kept, call, the report offered,
// the serial received, the locator, then Enter at "Log contact".
void TypeExchange(Harness& h, char band, const std::string& call, const std::string& serial,
                  const std::string& locator) {
  h.Type(std::string(1, band) + "\r\r" + call + "\r\r" + serial + "\r" + locator + "\r");
  h.Enter();
}

// The details of the log text's contact lines, in order.
std::vector<ContactDetails> LoggedDetails(const Harness& h) {
  std::vector<ContactDetails> all;
  const std::string text = h.LogText();
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    std::string contact;
    ContactDetails d;
    bool read = false;
    EXPECT_TRUE(SplitDetailedLine(line, contact, d, read) && read) << line;
    all.push_back(d);
  }
  return all;
}

TEST(RegionOneForm, ContactTypedWithReportSerialAndLocator) {
  RegionOneHarness h;
  h.SetupHere();
  h.Type("B\r\rDL1XYZ\r");
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CRST");
    EXPECT_EQ(h.Text(21, 2, 6), "Rcvd: ");
    EXPECT_EQ(h.Text(21, 8, 3), "59_");  // offered by mode, Enter keeps it
    EXPECT_EQ(h.Text(21, 25, 14), "Sent: 59  001 ");
    EXPECT_EQ(h.Text(20, 22, 14), "12/01/91 14:05");
  });
  h.Type("\r7\rjn88ab\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, int(kLogPrompt.size())), kLogPrompt);
    EXPECT_EQ(h.Text(21, 8, 15), "59  007  JN88AB");
  });
  h.Enter();
  TypeExchange(h, 'B', "OK1KKK", "123", "JO70FD");
  h.Then([&] { EXPECT_EQ(h.Text(21, 31, 8), "59  003 "); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);

  EXPECT_EQ(RulesOf(h.program->config).name, std::string("IARU-R1"));
  EXPECT_EQ(GetText(h.program->config.stationGrid), "JN87");
  EXPECT_EQ(GetText(h.program->config.stationSubsquare), "UE");
  const std::vector<ContactDetails> d = LoggedDetails(h);
  ASSERT_EQ(d.size(), 2u) << h.LogText();
  EXPECT_EQ(d[0].serialSent, 1);
  EXPECT_EQ(d[0].serialReceived, 7);
  EXPECT_EQ(d[0].reportSent, "59");
  EXPECT_EQ(d[0].reportReceived, "59");
  EXPECT_EQ(d[0].locator, "JN88AB");
  EXPECT_EQ(d[0].ownLocator, "JN87UE");
  EXPECT_EQ(d[1].serialSent, 2);
  EXPECT_EQ(d[1].serialReceived, 123);
  EXPECT_EQ(h.ContactLines().substr(0, 46), "JN87    B 4 JN88 DL1XYZ     12/01/91 14:05 ADD");

  // ADIF: the full locators, the serials, and the rules as the contest.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(h.dir.path());
  std::ostringstream adif, err;
  EXPECT_EQ(RunExport({"adif", "TEST"}, adif, err), 0) << err.str();
  std::filesystem::current_path(was);
  for (const char* field : {"<GRIDSQUARE:6>JN88AB", "<MY_GRIDSQUARE:6>JN87UE", "<STX:1>1 ",
                            "<SRX:3>123", "<CONTEST_ID:7>IARU-R1", "<RST_RCVD:2>59"})
    EXPECT_NE(adif.str().find(field), std::string::npos) << field << "\n" << adif.str();
}

// The serial sent the form offers once it has the call, in a later run on
// the same files; the run then ends.
std::string OfferedSerial(const std::filesystem::path& dir, const LoggingRules* rules,
                          const std::string& storeUri = "") {
  LogHarness again;
  again.options.dataDir = dir;
  if (!storeUri.empty()) again.options.store = ConnectTo(storeUri);
  again.options.rules = rules;
  again.Type(" TEST\r\r\r\r\r");  // the setup as offered
  std::string offered;
  again.Type("B\r\rOK2ZZZ\r");
  again.Then([&] { offered = again.Text(21, 35, 3); });
  again.Esc();
  again.Exit();
  EXPECT_EQ(again.Run(), 0);
  return offered;
}

TEST(RegionOneForm, RulesStayWithTheContestAndOthersAreRefused) {
  RegionOneHarness first;
  first.SetupHere();
  first.Exit();
  ASSERT_EQ(first.Run(), 0);

  // No --rules: the contest's own, with the locator prompt.
  LogHarness plain;
  plain.options.dataDir = first.dir.path();
  plain.Type(" TEST\r\r");
  plain.Then([&] { EXPECT_EQ(plain.Text(25, 1, 29), "Enter station locator: JN87UE"); });
  plain.Type("\r\r\r");
  plain.Exit();
  EXPECT_EQ(plain.Run(), 0);
  EXPECT_EQ(RulesOf(plain.program->config).name, std::string("IARU-R1"));

  // Other rules for it: one line, and nothing of the contest changes.
  const std::string before = ReadFile(first.File("TEST.DT0"));
  LogHarness other;
  other.options.dataDir = first.dir.path();
  other.options.rules = RulesNamed("arrl-vhf");
  other.Type(" TEST\r");
  other.Then([&] {
    EXPECT_EQ(other.Text(24, 1, 53), "TEST is logged by the IARU-R1 rules, not by ARRL-VHF.");
  });
  other.Enter();
  EXPECT_EQ(other.Run(), 1);
  EXPECT_EQ(ReadFile(first.File("TEST.DT0")), before);
}

// Alt-F2 moves the station by its six-character locator; the state may
// stay blank, and the next contact is logged from the new locator.
TEST(RegionOneForm, MoveTakesTheSixCharacterLocator) {
  RegionOneHarness h;
  h.SetupHere();
  h.Key(AltFKey(2));
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 33), "Enter new station locator: JN87UE"); });
  h.Type("jn88\r");  // four characters: refused
  int beeps = 0;
  h.Then([&] { beeps = h.Beeps(); });
  h.Type("jn88aa\r\r");
  TypeExchange(h, 'B', "DL1XYZ", "1", "JN88AB");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_GE(beeps, 1);
  EXPECT_EQ(GetText(h.program->config.stationGrid), "JN88");
  EXPECT_EQ(GetText(h.program->config.stationSubsquare), "AA");
  const std::vector<ContactDetails> d = LoggedDetails(h);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].ownLocator, "JN88AA");
}

// F2 at the name prompt picks the rules of a new contest, as --rules does.
TEST(RegionOneForm, RulesChosenAtTheNamePrompt) {
  LogHarness h;
  h.Type(" ");
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 16), "1Help   2Rules  "); });
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 57), "Rules of a new contest: 1 ARRL-VHF  2 IARU-R1  3 R1-BANDS");
  });
  h.Type("2");
  h.Type("TEST\r\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 23), "Enter station locator: ");
    EXPECT_EQ(h.Text(24, 1, 16), "1Help   2       ");  // the other prompts' bar
  });
  h.Type("JN87UE\r\rOE3ABC\r");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(RulesOf(h.program->config).name, std::string("IARU-R1"));
}

// Under the default rules nothing of the exchange shows.
TEST(RegionOneForm, DefaultRulesKeepTheGridForm) {
  LogHarness h;
  h.Setup();
  h.Type("B\r\rK1ABC\r");
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(21, 2, 5), "Grid:");
    EXPECT_EQ(h.Text(20, 22, 13), "Date     Time");
  });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(GetText(h.program->config.rules), std::string(10, ' '));
}

TEST(RegionOneForm, ASerialIsNeverGivenTwice) {
  RegionOneHarness h;
  h.SetupHere();
  TypeExchange(h, 'B', "DL1XYZ", "1", "JN88AB");
  TypeExchange(h, 'B', "OK1KKK", "2", "JO70FD");
  TypeExchange(h, 'D', "S51A", "3", "JN75DS");  // a band of its own: 001
  // In the browser (in key order: DL1XYZ, OK1KKK, S51A) S51A corrected to
  // another call, then OK1KKK (002) deleted.
  h.Key(FKey(2));
  h.Then([&] {  // the browser's lines show the locators and serials
    EXPECT_EQ(h.Text(4, 43, 37), "B SSB DL1XYZ     JN88AB 001 001  1405");
    EXPECT_EQ(h.Text(6, 43, 37), "D SSB S51A       JN75DS 001 003  1405");
  });
  h.Key(Key::Ext(scan::Down));
  h.Key(Key::Ext(scan::Down));
  h.Key(FKey(2));
  h.Type("\r\rS51B\r\r\r\r");
  h.Type("y");
  h.Key(Key::Ext(scan::Up));
  h.Key(FKey(3));
  h.Type("y");
  h.Esc();
  h.Type("B\r\rHA1AA\r");
  h.Then([&] { EXPECT_EQ(h.Text(21, 35, 4), "003 ") << h.ScreenText(); });  // 002 stays used
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  const std::string lines = h.ContactLines();
  EXPECT_NE(lines.find("S51B"), std::string::npos) << lines;
  EXPECT_NE(lines.find("OK1KKK     12/01/91 14:05 DEL"), std::string::npos) << lines;
  std::vector<int32_t> standing;
  for (const ContactDetails& d : LoggedDetails(h)) standing.push_back(d.serialSent);
  // DL1XYZ 1, OK1KKK 2, S51A 1 on D; S51A's DEL line and S51B with its
  // number kept; OK1KKK's DEL line (a DEL line carries no details).
  EXPECT_EQ(standing, (std::vector<int32_t>{1, 2, 1, 0, 1, 0})) << h.LogText();

  // A later start goes on after the highest number of each band.
  EXPECT_EQ(OfferedSerial(h.dir.path(), nullptr), "003");
}

// Once per call per band: the mark comes as the call is typed, and only
// for the band it was worked on.
TEST(RegionOneForm, DuplicateIsMarkedAsTheCallIsTyped) {
  RegionOneHarness h;
  h.SetupHere();
  TypeExchange(h, 'B', "DL1XYZ", "1", "JN88AB");
  h.Type("B\r\rDL1XY");
  h.Then([&] { EXPECT_EQ(h.Text(20, 19, 4), "    "); });
  h.Type("Z");
  h.Then([&] { EXPECT_EQ(h.Text(20, 19, 4), "DUPE"); });
  h.Esc();
  h.Key(Key::Ext(scan::Up));
  h.Key(Key::Ext(scan::Up));
  h.Type("D\r\rDL1XYZ");
  h.Then([&] { EXPECT_EQ(h.Text(20, 19, 4), "    "); });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// The call history's six-character locator stands in the locator field
// (a square alone does not: the field wants six characters).
TEST(RegionOneForm, HistoryLocatorFillsTheField) {
  RegionOneHarness h;
  std::ofstream(h.File("calls.csv")) << "!!Order!!,Call,Loc1\nDL1XYZ,jn88ab\nOK1KKK,JO70\n";
  std::string error;
  h.options.knownStations = ReadStationLists({h.File("calls.csv").string(), ""}, error);
  ASSERT_TRUE(h.options.knownStations) << error;
  h.SetupHere();
  h.Type("B\r\rDL1XYZ\r\r1\r");
  h.Then([&] { EXPECT_EQ(h.Text(21, 17, 6), "JN88AB"); });
  h.Enter();
  h.Enter();  // logged with it
  h.Type("B\r\rOK1KKK\r\r2\r");
  h.Then([&] { EXPECT_EQ(h.Text(21, 17, 6), "______"); });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  const std::vector<ContactDetails> d = LoggedDetails(h);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].locator, "JN88AB");
}

// Two workstations on one band of a contest on a server: each sends the
// numbers of its own blocks, so none is sent twice, whatever order they
// log in.
TEST(RegionOneForm, WorkstationsOnABandNeverSendTheSameSerial) {
  RegionOneHarness a;
  a.OnServer();
  a.SetupHere();
  TypeExchange(a, 'B', "DL1XYZ", "1", "JN88AB");
  TypeExchange(a, 'B', "OK1KKK", "2", "JO70FD");
  a.Exit();
  ASSERT_EQ(a.Run(), 0);

  LogHarness b;
  b.options.store = ConnectTo(a.storeUri);
  b.Type(" TEST\r\r\r\r\r");
  TypeExchange(b, 'B', "S51A", "3", "JN75DS");
  b.Exit();
  ASSERT_EQ(b.Run(), 0);

  // A goes on from its block; B's first block began after it.
  EXPECT_EQ(OfferedSerial(a.dir.path(), nullptr, a.storeUri), "003");
  std::vector<int32_t> sent;
  for (const ContactDetails& d : LoggedDetails(a)) sent.push_back(d.serialSent);
  EXPECT_EQ(sent, (std::vector<int32_t>{1, 2, 1 + kSerialBlock})) << a.LogText();
}

// What the exchange's fields refuse: the error beep, the text typed kept
// in the field, and nothing logged.
TEST(RegionOneForm, BadExchangeIsRefusedAndKept) {
  struct Case {
    const char* what;
    std::string upToField;  // keys from the band to the field
    std::string typed;
    int row, col;
  };
  const Case cases[] = {
      {"a report of 6", "B\r\rDL1XYZ\r", "69", 21, 8},
      {"a report of one digit", "B\r\rDL1XYZ\r", "5", 21, 8},
      {"a report with 0", "B\r\rDL1XYZ\r", "509", 21, 8},
      {"serial 0", "B\r\rDL1XYZ\r\r", "000", 21, 12},
      {"no serial", "B\r\rDL1XYZ\r\r", "", 21, 12},
      {"a four-character locator", "B\r\rDL1XYZ\r\r5\r", "JN88", 21, 17},
      {"a subsquare beyond X", "B\r\rDL1XYZ\r\r5\r", "JN88AY", 21, 17},
      {"a field beyond R", "B\r\rDL1XYZ\r\r5\r", "JS88AB", 21, 17},
      {"a sent report of 60", "B\r\rDL1XYZ\r", "", 21, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegionOneHarness h;
    h.SetupHere();
    h.Type(c.upToField);
    if (c.col == 31) {  // Up twice: the serial sent, then the report sent
      h.Key(Key::Ext(scan::Up));
      h.Key(Key::Ext(scan::Up));
      h.Type("60");
    } else {
      h.Type(c.typed);
    }
    int beeps = 0;
    h.Then([&] { beeps = h.Beeps(); });
    h.Enter();
    h.Then([&] {
      EXPECT_EQ(h.Beeps(), beeps + 1);
      const std::string typed = c.col == 31 ? "60" : c.typed;
      EXPECT_EQ(h.Text(c.row, c.col, int(typed.size())), typed);
      EXPECT_EQ(h.program->form.helpKey, LookOf(c.col == 17   ? ExchangeField::kLocator
                                                : c.col == 12 ? ExchangeField::kSerialReceived
                                                              : ExchangeField::kReportReceived)
                                             .helpKey);
    });
    h.Esc();
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
    EXPECT_EQ(h.LogText(), "");
  }
}

}  // namespace
}  // namespace kelvor::test
