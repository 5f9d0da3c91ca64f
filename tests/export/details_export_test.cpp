// What the log keeps of a contact beyond its record reaches every way
// out: the ADIF fields a strict reader takes, the Cabrillo operators and
// frequency column, the report page's locators, frequency and distances.
// A contact without details is written as it always was.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "base/geo/course.h"
#include "contest/core/contact_details.h"
#include "contest/core/contest_files.h"
#include "contest/core/modes.h"
#include "export/export_fixture.h"
#include "tools/formats.h"
#include "tools/run_report.h"

namespace kelvor::test {
namespace {

struct DetailedContact {
  QsoRecord record;
  ContactDetails details;
  // The ADIF fields the record must have ("" for one it must not).
  std::map<std::string, std::string> adif;
};

ContactDetails Full() {
  ContactDetails d;
  d.seconds = 30;
  d.hz = 144174000;
  d.reportSent = "59";
  d.reportReceived = "57";
  d.serialSent = 1;
  d.serialReceived = 12;
  d.locator = "FN31PR";
  d.ownLocator = "FM05OV";
  d.operatorCall = "W1OP";
  d.source = ContactSource::kForm;
  return d;
}

ContactDetails OperatorAndFrequency() {
  ContactDetails d;
  d.seconds = 5;
  d.hz = 50313500;
  d.operatorCall = "W2OP";
  return d;
}

std::vector<DetailedContact> Contacts() {
  using namespace mode;
  return {
      {Qso("FM05", "NC", 'B', kSsb, "K1AA", "FN31", 60891, 1805), Full(),
       {{"TIME_ON", "180530"},
        {"FREQ", "144.174"},
        {"RST_SENT", "59"},
        {"RST_RCVD", "57"},
        {"STX", "1"},
        {"SRX", "12"},
        {"GRIDSQUARE", "FN31PR"},
        {"MY_GRIDSQUARE", "FM05OV"},
        {"OPERATOR", "W1OP"},
        {"STATION_CALLSIGN", "W4ABC"}}},
      {Qso("FM05", "NC", 'A', kCw, "K2BB", "FN20", 60891, 1810), OperatorAndFrequency(),
       {{"TIME_ON", "181005"},
        {"FREQ", "50.3135"},
        {"RST_SENT", ""},
        {"STX", ""},
        {"GRIDSQUARE", "FN20"},
        {"MY_GRIDSQUARE", "FM05"},
        {"OPERATOR", "W2OP"}}},
      {Qso("FM05", "NC", 'A', kSsb, "K3CC", "FN42", 60891, 1820), {},
       {{"TIME_ON", "1820"},
        {"FREQ", ""},
        {"RST_RCVD", ""},
        {"SRX", ""},
        {"GRIDSQUARE", "FN42"},
        {"MY_GRIDSQUARE", "FM05"},
        {"OPERATOR", ""}}},
  };
}

class DetailsExport : public ExportTest {
 protected:
  // The contest with its log text: each contact's ADD line with its details.
  void MakeDetailedContest() {
    std::vector<QsoRecord> records;
    std::string text;
    for (const DetailedContact& c : Contacts()) {
      records.push_back(c.record);
      text += LineWithDetails(FormatLogLine(c.record), c.details) + "\r\n";
    }
    MakeContest("DET", records);
    WriteBytes("DET.DT5", text);
  }
};

TEST_F(DetailsExport, AdifWritesEveryDetailAStrictReaderTakes) {
  MakeDetailedContest();
  const Result r = Export({"adif", "DET"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Adif a = ParseAdif(r.out);
  const std::vector<DetailedContact> contacts = Contacts();
  ASSERT_EQ(a.records.size(), contacts.size());
  for (size_t i = 0; i < contacts.size(); ++i) {
    const auto& record = a.records[i];
    for (const auto& [field, value] : contacts[i].adif) {
      auto it = record.find(field);
      EXPECT_EQ(it == record.end() ? "" : it->second, value)
          << field << " of " << GetText(contacts[i].record.call);
    }
  }
}

TEST_F(DetailsExport, AContactWithoutDetailsIsTheRecordItAlwaysWas) {
  // The same contact in a contest that keeps no details and in one whose
  // other contacts have them.
  const QsoRecord plain = Contacts()[2].record;
  const std::string record =
      "<CALL:4>K3CC <QSO_DATE:8>19910608 <TIME_ON:4>1820 <BAND:2>6m <MODE:3>SSB "
      "<GRIDSQUARE:4>FN42 <MY_GRIDSQUARE:4>FM05 <STATION_CALLSIGN:5>W4ABC <MY_STATE:2>NC "
      "<CONTEST_ID:12>ARRL-VHF-JUN <EOR>\r\n";
  MakeContest("PLAIN", {plain});
  const Result alone = Export({"adif", "PLAIN"});
  ASSERT_EQ(alone.code, 0) << alone.err;
  EXPECT_NE(alone.out.find("<EOH>\r\n" + record), std::string::npos) << alone.out;
  MakeDetailedContest();
  const Result among = Export({"adif", "DET"});
  ASSERT_EQ(among.code, 0) << among.err;
  EXPECT_NE(among.out.find("\r\n" + record), std::string::npos) << among.out;
}

TEST_F(DetailsExport, CabrilloNamesTheContactsOperatorsUnlessOperatorsAreGiven) {
  MakeDetailedContest();
  // Two operators: a team's log, whose transmitter category is asked for.
  const std::vector<std::string> common = {
      "cabrillo", "DET", "--power", "LOW", "--contest", "ARRL-VHF-JAN", "--category-transmitter",
      "ONE"};
  const Result named = Export(common);
  ASSERT_EQ(named.code, 0) << named.err;
  const std::vector<std::string> lines = Lines(named.out);
  EXPECT_EQ(Tags(lines)["OPERATORS"], "W1OP W2OP");
  // Band designators as ever: no contest wants the frequency column.
  const std::vector<std::string> qsos = QsoLines(lines);
  ASSERT_EQ(qsos.size(), 3u);
  EXPECT_EQ(Columns(qsos[0]).band, "144");
  EXPECT_EQ(Columns(qsos[1]).band, "50");

  std::vector<std::string> given = common;
  given.insert(given.end(), {"--operators", "N0ONE"});
  const Result r = Export(given);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Tags(Lines(r.out))["OPERATORS"], "N0ONE");

  MakeContest("PLAIN", {Contacts()[2].record});
  const Result plain = Export({"cabrillo", "PLAIN", "--power", "LOW", "--contest", "ARRL-VHF-JAN"});
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(Tags(Lines(plain.out)).count("OPERATORS"), 0u);
}

TEST(CabrilloFrequency, KilohertzOnlyWhereTheRulesWantThemAndTheLogKnowsThem) {
  ContestRules rules = *FindContest("ARRL-VHF-JAN");
  ExportQso q;
  q.details.hz = 144174500;
  EXPECT_EQ(CabrilloFrequency(rules, "144", q), "144");
  rules.frequencyInKhz = true;
  EXPECT_EQ(CabrilloFrequency(rules, "144", q), "144174");
  q.details.hz = 0;
  EXPECT_EQ(CabrilloFrequency(rules, "144", q), "144");
}

// The longest-contact row of a band on the report page.
std::string LongestRow(const std::string& page, char band) {
  const size_t table = page.find("id=\"longest\"");
  const size_t row = page.find(std::string("<tr data-band=\"") + band + "\"", table);
  if (table == std::string::npos || row == std::string::npos) return "";
  return page.substr(row, page.find("</tr>", row) - row);
}

std::string Km(const Course& c) {
  char km[32];
  std::snprintf(km, sizeof km, "<td>%.0f</td>", double(c.miles) * 1.609344);
  return km;
}

TEST_F(DetailsExport, TheReportPageListsFullLocatorsAndFrequencyAndMeasuresBetweenThem) {
  MakeDetailedContest();
  std::ostringstream out, err;
  ASSERT_EQ(RunReport({"DET"}, nullptr, out, err), 0) << err.str();
  const std::string page = out.str();
  EXPECT_NE(page.find("<th>MHz</th>"), std::string::npos);
  // 144 MHz: both ends' locators known, the distance between them.
  const std::string full = LongestRow(page, 'B');
  EXPECT_NE(full.find(">FN31PR<"), std::string::npos) << full;
  EXPECT_NE(full.find(">FM05OV<"), std::string::npos) << full;
  EXPECT_NE(full.find("<td>144.174</td>"), std::string::npos) << full;
  const Course between = GridCourse("FM05OV", "FN31PR");
  ASSERT_NE(Km(between), Km(GridCourse("FM05", "FN31")));
  EXPECT_NE(full.find(Km(between)), std::string::npos) << full;
  // 50 MHz: the longest is K3CC (FN42), no details; its squares count.
  const std::string squares = LongestRow(page, 'A');
  EXPECT_NE(squares.find(">FN42<"), std::string::npos) << squares;
  EXPECT_NE(squares.find(Km(GridCourse("FM05", "FN42"))), std::string::npos) << squares;

  MakeContest("PLAIN", {Contacts()[2].record});
  std::ostringstream plain, plainErr;
  ASSERT_EQ(RunReport({"PLAIN"}, nullptr, plain, plainErr), 0) << plainErr.str();
  EXPECT_EQ(plain.str().find("<th>MHz</th>"), std::string::npos);
}

}  // namespace
}  // namespace kelvor::test
