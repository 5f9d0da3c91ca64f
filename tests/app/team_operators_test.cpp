// Three workstations on one contest on a private server, operators signing
// in and changing in the middle of the contest: every contact keeps the
// operator signed in where it was logged and that workstation, the header
// shows who is signed in, a workstation keeps its operator over a
// restart, the lookup lists one operator's contacts, and the export and
// the report of the server's contest name the team.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/logging_script.h"
#include "contest/core/contact_details.h"
#include "contest/core/log_journal.h"
#include "support/stores.h"
#include "tools/run_export.h"
#include "tools/run_report.h"

namespace kelvor::test {
namespace {

// Who logged a contact, as its line in the log text says.
struct Made {
  std::string operatorCall, workstation;
};

std::map<std::string, Made> ByCall(const std::string& logText) {
  std::map<std::string, Made> made;
  for (const std::string& line : SplitLogText(logText)) {
    std::string contact;
    ContactDetails d;
    bool read = false;
    QsoRecord q{};
    if (!SplitDetailedLine(line, contact, d, read) || !read || !ParseLogLine(line, q)) {
      ADD_FAILURE() << "unreadable: " << line;
      continue;
    }
    made[GetTrimmed(q.call)] = {d.operatorCall, d.workstation};
  }
  return made;
}

// A workstation of the contest on the server `uri`, in its own directory.
void JoinServer(Harness& h, const std::string& uri) {
  h.storeUri = uri;
  h.options.store = ConnectTo(uri);
}

// What row 2 says of the operator signed in.
std::string HeaderOperator(const Harness& h) { return h.Text(2, 3, 24); }

TEST(TeamOperators, SignedInAndChangedMidContestOnThreeWorkstations) {
  LogHarness a, b, c;
  a.OnServer();
  const std::string uri = a.storeUri;
  JoinServer(b, uri);
  JoinServer(c, uri);

  // A starts with --operator K1OP and hands over to K2OP with Alt-F8.
  a.options.operatorCall = "K1OP";
  a.Setup();
  a.Then([&] { EXPECT_EQ(HeaderOperator(a).substr(0, 15), " Operator K1OP "); });
  TypeContact(a, 'B', 0, "K1AA", "FN31");
  a.Key(AltFKey(8));
  a.Then([&] {
    EXPECT_EQ(a.Text(25, 1, 25), "Enter operator call: K1OP");
    EXPECT_EQ(a.Text(24, 41, 6), "6QSOs ");
  });
  a.Type("k2op\r");
  a.Then([&] {
    EXPECT_EQ(HeaderOperator(a).substr(0, 15), " Operator K2OP ");
    EXPECT_EQ(a.program->form.helpKey, "CBAND");  // the entry goes on
  });
  TypeContact(a, 'B', 0, "K2AA", "FN32");
  a.Exit();
  ASSERT_EQ(a.Run(), 0);

  // B is new to the contest: nobody is signed in there. A call that is no call is refused at
  // the key, and the operator it had stays.
  b.Setup();
  TypeContact(b, 'C', 0, "K3AA", "FN33");
  b.Key(AltFKey(8));
  int beeps = 0;
  b.Then([&] { beeps = b.Beeps(); });
  for (const char* bad : {"K3\r", "KKOP\r", "K3OP/AB/C\r"}) b.Type(bad);
  b.Then([&] {
    EXPECT_EQ(b.Beeps() - beeps, 3);
    EXPECT_EQ(b.Text(25, 1, 21), "Enter operator call: ");
  });
  b.Esc();
  b.Then([&] { EXPECT_EQ(HeaderOperator(b), std::string(24, '\xcd')); });
  b.Key(AltFKey(8));
  b.Type("K3OP\r");
  TypeContact(b, 'C', 0, "K4AA", "FN34");
  b.Exit();
  ASSERT_EQ(b.Run(), 0);

  // C signs in K4OP, logs, and signs out (an empty call).
  c.options.operatorCall = "K4OP";
  c.Setup();
  TypeContact(c, 'D', 0, "K5AA", "FN35");
  c.Key(AltFKey(8));
  c.Type("X\b\r");
  c.Then([&] { EXPECT_EQ(HeaderOperator(c), std::string(24, '\xcd')); });
  TypeContact(c, 'D', 0, "K6AA", "FN36");
  c.Exit();
  ASSERT_EQ(c.Run(), 0);

  // A again, without --operator: K2OP is still signed in there; its
  // contacts listed from the sign-in's F6 are those of K2OP alone.
  a.program.reset();
  a.options.operatorCall.reset();
  a.sim.clock.SetLocal({1991, 12, 1, 15, 0, 0});
  a.Setup();
  a.Then([&] { EXPECT_EQ(HeaderOperator(a).substr(0, 15), " Operator K2OP "); });
  TypeContact(a, 'A', 0, "K7AA", "FN37");
  a.Key(AltFKey(8));
  a.Key(FKey(6));
  a.Then([&] {
    EXPECT_EQ(a.Text(3, 43, 35), "Call       Band Grid Date     Time ");
    EXPECT_EQ(a.Text(4, 43, 16), "K2AA       B    ");
    EXPECT_EQ(a.Text(5, 43, 16), "K7AA       A    ");
    EXPECT_EQ(a.Text(6, 43, 14), "<END OF QSO's>");
  });
  a.Esc();  // the list
  a.Type("K3OP");
  a.Key(FKey(6));  // the call typed, not the one signed in
  a.Then([&] {
    EXPECT_EQ(a.Text(4, 43, 16), "K4AA       C    ");
    EXPECT_EQ(a.Text(5, 43, 14), "<END OF QSO's>");
  });
  a.Esc();
  a.Esc();  // the prompt: K2OP stays
  a.Then([&] { EXPECT_EQ(HeaderOperator(a).substr(0, 15), " Operator K2OP "); });
  a.Exit();
  ASSERT_EQ(a.Run(), 0);

  const std::map<std::string, Made> made = ByCall(a.LogText());
  ASSERT_EQ(made.size(), 7u) << a.LogText();
  const std::map<std::string, std::string> operators = {
      {"K1AA", "K1OP"}, {"K2AA", "K2OP"}, {"K3AA", ""},    {"K4AA", "K3OP"},
      {"K5AA", "K4OP"}, {"K6AA", ""},     {"K7AA", "K2OP"}};
  for (const auto& [call, op] : operators) EXPECT_EQ(made.at(call).operatorCall, op) << call;
  // Each workstation names itself by its directory, the same on each of
  // its contacts and over its restart.
  const std::map<std::string, const Harness*> where = {{"K1AA", &a}, {"K2AA", &a}, {"K3AA", &b},
                                                       {"K4AA", &b}, {"K5AA", &c}, {"K6AA", &c},
                                                       {"K7AA", &a}};
  for (const auto& [call, h] : where) {
    const std::string& ws = made.at(call).workstation;
    EXPECT_NE(ws.find(":" + std::filesystem::weakly_canonical(h->dir.path()).string()),
              std::string::npos)
        << call << " at " << ws;
    EXPECT_EQ(ws, made.at(h == &a ? "K1AA" : h == &b ? "K3AA" : "K5AA").workstation);
  }

  // The server's contest exported: a team's, four operators.
  std::ostringstream out, err;
  const std::vector<std::string> args = {"cabrillo", "TEST",      "--power",
                                         "LOW",      "--contest", "ARRL-VHF-JAN"};
  EXPECT_EQ(RunExport(args, ConnectTo(uri), out, err), 2);
  EXPECT_NE(err.str().find("(4 operators and 3 workstations): MULTI-OP needs "
                           "--category-transmitter"),
            std::string::npos)
      << err.str();
  std::vector<std::string> withTransmitter = args;
  withTransmitter.insert(withTransmitter.end(), {"--category-transmitter", "LIMITED"});
  std::ostringstream cabrillo, warnings;
  ASSERT_EQ(RunExport(withTransmitter, ConnectTo(uri), cabrillo, warnings), 0) << warnings.str();
  for (const char* tag : {"CATEGORY-OPERATOR: MULTI-OP\r\n", "CATEGORY-TRANSMITTER: LIMITED\r\n",
                          "OPERATORS: K1OP K2OP K3OP K4OP\r\n"})
    EXPECT_NE(cabrillo.str().find(tag), std::string::npos) << tag << cabrillo.str();

  // The report page counts K2OP's two contacts on 50 and 144 MHz.
  std::ostringstream page, pageErr;
  ASSERT_EQ(RunReport({"TEST"}, ConnectTo(uri), page, pageErr), 0) << pageErr.str();
  const std::string html = page.str();
  const size_t row = html.find("<tr data-operator=\"K2OP\">");
  ASSERT_NE(row, std::string::npos) << html;
  const std::string cells = html.substr(row, html.find("</tr>", row) - row);
  for (const char* cell : {"<td data-band=\"A\">1</td>", "<td data-band=\"B\">1</td>",
                           "<td data-band=\"C\">0</td>", "<td data-band=\"all\">2</td>"})
    EXPECT_NE(cells.find(cell), std::string::npos) << cell << " in " << cells;
}

}  // namespace
}  // namespace kelvor::test
