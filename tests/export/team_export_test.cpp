// A contest several operators and workstations logged: the Cabrillo
// header's category and operators, the ADIF record's operator and
// workstation, and the report page's tables of who logged what, each
// against the log itself.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "contest/core/contact_details.h"
#include "contest/core/contest_files.h"
#include "contest/core/modes.h"
#include "export/export_fixture.h"
#include "tools/contest_log.h"
#include "tools/run_report.h"

namespace kelvor::test {
namespace {

// Who logged a contact and where. An empty string stands for a contact that names no operator or
// no workstation.
struct Logged {
  std::string operatorCall, workstation;
};

class TeamExport : public ExportTest {
 protected:
  // Contest `name` with contact i logged by who[i % who.size()], on the
  // bands A..D in turn, three a quarter of an hour from 18:00 on.
  void MakeTeamContest(const std::string& name, const std::vector<Logged>& who, int contacts) {
    // Each contact is built twice, as a record for MakeContest and as a line of the .DT5 text.
    // Operator and workstation go into the line alone, so an export that shows them must have
    // taken them from the text.
    std::vector<QsoRecord> records;
    std::string text;
    for (int i = 0; i < contacts; ++i) {
      // The time becomes an hhmm number: contact 13 falls at 18 * 60 + 65 = 1145 minutes, which
      // gives 1905. Contact 72 would reach 2400 with the day unchanged, so contests must stay
      // shorter than that.
      const int minutes = 18 * 60 + i * 5;
      const QsoRecord q = Qso(
          "FM05", "NC", "ABCD"[i % 4], mode::kSsb,
          "K" + std::to_string(i % 10) + std::string(1, char('A' + i / 10)) + "AA",
          "FN" + std::to_string(10 + i % 30), 60891, int16_t(minutes / 60 * 100 + minutes % 60));
      ContactDetails d;
      // The list is dealt out in turn and needs at least one entry, as an empty one would make the
      // remainder a division by zero.
      d.operatorCall = who[size_t(i) % who.size()].operatorCall;
      d.workstation = who[size_t(i) % who.size()].workstation;
      records.push_back(q);
      text += LineWithDetails(FormatLogLine(q), d) + "\r\n";
    }
    MakeContest(name, records);
    WriteBytes(name + ".DT5", text);
  }
};

TEST_F(TeamExport, CabrilloCategoryAndOperatorsFollowWhoLogged) {
  struct Case {
    const char* what;
    std::vector<Logged> who;
    std::vector<std::string> options;
    int code;
    std::string category, transmitter, operators;
    std::string err;  // a part of what standard error says
  };
  // Distinct names count and blank ones do not: pc1 and pc2 with nobody signed in make 0 operators
  // and 2 workstations. More than one of either makes a team, which has to name its transmitter
  // category. In the last two cases a given operator category lifts that need.
  const Case cases[] = {
      {"one operator at one workstation", {{"K1OP", "pc1:/c"}}, {}, 0, "SINGLE-OP", "", "K1OP", ""},
      {"two operators at one workstation, no transmitter category",
       {{"K1OP", "pc1:/c"}, {"K2OP", "pc1:/c"}},
       {},
       2,
       "",
       "",
       "",
       "the log is a team's (2 operators and 1 workstation): MULTI-OP needs "
       "--category-transmitter ONE, TWO, LIMITED, UNLIMITED or SWL"},
      {"two operators at one workstation",
       {{"K1OP", "pc1:/c"}, {"K2OP", "pc1:/c"}},
       {"--category-transmitter", "one"},
       0,
       "MULTI-OP",
       "ONE",
       "K1OP K2OP",
       ""},
      {"one operator at two workstations",
       {{"K1OP", "pc1:/c"}, {"K1OP", "pc2:/c"}},
       {"--category-transmitter", "two"},
       0,
       "MULTI-OP",
       "TWO",
       "K1OP",
       ""},
      {"two workstations, nobody signed in, no transmitter category",
       {{"", "pc1:/c"}, {"", "pc2:/c"}},
       {},
       2,
       "",
       "",
       "",
       "(0 operators and 2 workstations): MULTI-OP needs --category-transmitter"},
      {"three operators, the category given as checklog",
       {{"K1OP", "pc1:/c"}, {"K2OP", "pc2:/c"}, {"K3OP", "pc3:/c"}},
       {"--category-operator", "checklog"},
       0,
       "CHECKLOG",
       "",
       "K1OP K2OP K3OP",
       ""},
      {"two operators, the category given as single-op",
       {{"K1OP", "pc1:/c"}, {"K2OP", "pc1:/c"}},
       {"--category-operator", "single-op"},
       0,
       "SINGLE-OP",
       "",
       "K1OP K2OP",
       "warning: CATEGORY-OPERATOR is SINGLE-OP but the log names 2 operators and 1 workstation"},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "TEAM" + std::to_string(++made);
    MakeTeamContest(name, c.who, 8);
    std::vector<std::string> args = {"cabrillo", name,        "--power",
                                     "LOW",      "--contest", "ARRL-VHF-JUN"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Export(args);
    ASSERT_EQ(r.code, c.code) << r.err;
    // An empty expected text is found at position 0 of anything, so the message is checked just
    // for the cases that name one.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // A refused export must leave standard output empty, so that nothing there can be taken for a
    // finished log, and the first line break of its message must be its last character.
    if (c.code != 0) {
      EXPECT_TRUE(r.out.empty());
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
      continue;
    }
    // Reading a tag the header lacks gives an empty string, so an empty expectation also covers a
    // tag left out.
    auto tags = Tags(Lines(r.out));
    EXPECT_EQ(tags["CATEGORY-OPERATOR"], c.category);
    EXPECT_EQ(tags["CATEGORY-TRANSMITTER"], c.transmitter);
    EXPECT_EQ(tags["OPERATORS"], c.operators);
    EXPECT_EQ(QsoLines(Lines(r.out)).size(), 8u);
  }
}

TEST_F(TeamExport, AdifWritesEachContactsOperatorAndWorkstationInPrintableText) {
  // An escape sequence, a two-byte UTF-8 letter and one backslash, none of which may go out as it
  // stands.
  const std::string odd = std::string("pc\x1b[2J") + "\xc3\xa9:/c\\d";
  MakeTeamContest("TEAM", {{"K1OP", "pc1:/c"}, {"K2OP", odd}, {"", ""}}, 6);
  const Result r = Export({"adif", "TEAM"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Adif a = ParseAdif(r.out);
  ASSERT_EQ(a.records.size(), 6u);
  // Each unprintable byte is expected as \x and two capital hex digits, the letter thus as two
  // escapes. The backslash is doubled so that it cannot be read as the start of an escape.
  const std::string shown = "pc\\x1B[2J\\xC3\\xA9:/c\\\\d";
  for (size_t i = 0; i < a.records.size(); ++i) {
    SCOPED_TRACE(i);
    auto field = [&](const char* name) {
      auto it = a.records[i].find(name);
      return it == a.records[i].end() ? std::string() : it->second;
    };
    // The contacts in time order: K1OP, K2OP, nobody, again.
    EXPECT_EQ(field("OPERATOR"), (std::vector<std::string>{"K1OP", "K2OP", ""})[i % 3]);
    EXPECT_EQ(field("APP_KELVOR_WORKSTATION"),
              (std::vector<std::string>{"pc1:/c", shown, ""})[i % 3]);
  }
  for (unsigned char ch : r.out) EXPECT_TRUE(ch == '\r' || ch == '\n' || (ch >= ' ' && ch <= '~'));
}

// The cells `<td data-KIND="COLUMN">N</td>` of each row `<tr data-ROW="NAME">`
// of the table with this id: by row name and column.
std::map<std::string, std::map<std::string, int>> Cells(const std::string& html,
                                                        const std::string& id,
                                                        const std::string& row,
                                                        const std::string& kind) {
  std::map<std::string, std::map<std::string, int>> cells;
  const size_t at = html.find("<table id=\"" + id + "\"");
  if (at == std::string::npos) return cells;
  const std::string table = html.substr(at, html.find("</table>", at) - at);
  // The lazy body stops at the first row end. The dot does not match a line break, so a row has to
  // stand on one line to be found.
  const std::regex rowTag("<tr data-" + row + "=\"([^\"]*)\">(.*?)</tr>");
  // A cell without a plain number is passed over, while a written 0 would add an entry that the
  // recount lacks and fail the comparison.
  const std::regex cellTag("<td data-" + kind + "=\"([^\"]*)\">([0-9]+)</td>");
  for (std::sregex_iterator r(table.begin(), table.end(), rowTag), end; r != end; ++r) {
    // A named copy, because the iterator below keeps pointing into the string it searches.
    const std::string body = (*r)[2];
    for (std::sregex_iterator c(body.begin(), body.end(), cellTag); c != end; ++c)
      cells[(*r)[1]][(*c)[1]] = std::stoi((*c)[2]);
  }
  return cells;
}

TEST_F(TeamExport, ReportCountsEachOperatorsContactsPerBandAndPerHourAsTheLogHolds) {
  // Four operators at two workstations, and contacts nobody signed in for.
  MakeTeamContest("TEAM",
                  {{"K1OP", "pc1:/c"},
                   {"K2OP", "pc2:/c"},
                   {"K1OP", "pc2:/c"},
                   {"K3OP", "pc1:/c"},
                   {"", "pc1:/c"},
                   {"K4OP", "pc\x07:/c"},
                   {"K2OP", "pc1:/c"}},
                  41);
  std::ostringstream out, err;
  ASSERT_EQ(RunReport({"TEAM"}, nullptr, out, err), 0) << err.str();
  const std::string page = out.str();

  // The recount: the log as the export reads it.
  ContestLog log;
  std::string why;
  std::ostringstream warnings;
  ASSERT_TRUE(ReadContestLog(dir.path(), "TEAM", log, why, warnings)) << why;
  ASSERT_EQ(log.qsos.size(), 41u);
  // The seven entries go round five times and six more: K1OP gets 12 contacts, K2OP 11, and K3OP,
  // K4OP and nobody 6 each, 41 in all.
  std::map<std::string, std::map<std::string, int>> bands, hours, places;
  for (const ExportQso& q : log.qsos) {
    const std::string band(1, kBands[q.band].code);
    // Hours are numbered on across days, so the same hour of two days would make two rows. Here
    // the contacts run from 18:00 to 21:20: 12 in each of three hours and 5 in the fourth.
    const std::string hour = std::to_string(int64_t(q.day) * 24 + q.hour);
    for (const std::string& b : {band, std::string("all")}) {
      bands[q.details.operatorCall][b]++;
      bands["TOTAL"][b]++;
      places[q.details.workstation == "pc\x07:/c" ? "pc\\x07:/c" : q.details.workstation][b]++;
    }
    hours[hour][q.details.operatorCall]++;
    hours[hour]["all"]++;
  }
  auto total = bands["TOTAL"];
  // The totals belong to the footer, not to the operators' rows, so they must go before the maps
  // are compared and counted.
  bands.erase("TOTAL");
  auto shown = Cells(page, "operators", "operator", "band");
  EXPECT_EQ(shown, bands);
  EXPECT_EQ(Cells(page, "operator-hours", "hour", "operator"), hours);
  EXPECT_EQ(Cells(page, "workstations", "workstation", "band"), places);
  // Every hour of the contest has its row, and the operators their columns.
  EXPECT_EQ(hours.size(), 4u);
  EXPECT_EQ(bands.size(), 5u);  // four operators and nobody
  EXPECT_NE(page.find("<th>(none)</th>"), std::string::npos);
  // The footer's totals are the log's.
  const size_t foot = page.find("<tfoot>", page.find("<table id=\"operators\""));
  ASSERT_NE(foot, std::string::npos);
  const std::string footer = page.substr(foot, page.find("</tfoot>", foot) - foot);
  EXPECT_NE(footer.find("<td data-band=\"all\">41</td>"), std::string::npos) << footer;
  EXPECT_EQ(page.find('\x07'), std::string::npos);
}

TEST_F(TeamExport, AReportOfALogWithoutOperatorsOrWorkstationsHasNoTeamSection) {
  // One blank entry serves all five contacts, so the log names 0 operators and 0 workstations.
  MakeTeamContest("SOLO", {{"", ""}}, 5);
  std::ostringstream out, err;
  ASSERT_EQ(RunReport({"SOLO"}, nullptr, out, err), 0) << err.str();
  EXPECT_EQ(out.str().find("id=\"team\""), std::string::npos);
}

}  // namespace
}  // namespace kelvor::test
