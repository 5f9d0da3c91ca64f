// Messages between the workstations of a contest on the server: to one or
// to all, arriving on row 24 with the sender's name and a sound while the
// operator types (every key kept, the field as it was), the last ones read
// again, and the refusals: a message longer than its line, a contest kept
// on this PC alone, a sender's name that is no printable text.
#include "app/team_messages.h"

#include <gtest/gtest.h>

#include "app/workstation.h"
#include "contest/core/config_file.h"

namespace kelvor::test {
namespace {

// The field being typed: rows 18 to 23 and the cursor.
std::string FormAndCursor(Harness& h) {
  std::string s = h.Snapshot().substr(size_t(17 * 80 * 2), size_t(6 * 80 * 2));
  const CursorState& c = h.program->screen.cells.cursor;
  return s + "@" + std::to_string(c.row) + "," + std::to_string(c.col) + (c.visible ? "+" : "-");
}

// The short sound a message makes, as many times as it sounded.
int MessageSounds(const Harness& h) {
  int n = 0;
  for (const auto& t : h.sim.speaker.tones) n += t.hz == 1500;
  return n;
}

std::string Row24Of(Program& p) {
  std::string row;
  for (int col = 1; col <= kCols; ++col) row += char(p.screen.cells.At(24, col).ch);
  return row;
}

std::string Padded80(const std::string& s) {
  std::string t = s;
  t.resize(80, ' ');
  return t;
}

// A workstation that has been set up: the server has its own settings.
void SetUpWorkstation(OtherWorkstation& w, const std::string& op) {
  SetText(w.program().config.operatorCall, op);
  SaveWorkstationSettings(w.program());
  TakeTeamMessages(w.program());  // the first look, before any message
}

TEST(TeamMessages, ToOneAndToAllArriveWhileTheOperatorTypesAndTakeNoKey) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation b(h.storeUri, "FM05"), c(h.storeUri, "FM05");
  SetUpWorkstation(b, "DL1ABC");
  SetUpWorkstation(c, "G4XYZ");
  h.Setup();
  h.Type("A\r\r");  // band A, mode SSB
  h.Type("W1");     // half a call typed
  std::string form;
  const std::string bName = WorkstationName(b.program()), cName = WorkstationName(c.program());
  h.Then([&] {
    form = FormAndCursor(h);
    ASSERT_EQ(SendTeamMessageTo(b.program(), WorkstationName(*h.program), "QSY 432.210 PSE"),
              status::kOk);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Padded80("From " + bName + " (DL1ABC): QSY 432.210 PSE"));
    EXPECT_EQ(MessageSounds(h), 1);
    EXPECT_EQ(FormAndCursor(h), form);
    // One for C alone, then one for all.
    ASSERT_EQ(SendTeamMessageTo(b.program(), cName, "C only"), status::kOk);
    ASSERT_EQ(SendTeamMessageTo(c.program(), "", "Rain in 10 min"), status::kOk);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Type("A");  // typed while the news waits
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Padded80("From " + cName + " (G4XYZ): Rain in 10 min"));
    EXPECT_EQ(MessageSounds(h), 2);
    EXPECT_EQ(h.Text(20, 8, 4), "W1A_");
  });
  h.Type("W\r");
  // The grid field shows the newest message once more.
  h.Then([&] { EXPECT_EQ(h.Row(24), Padded80("From " + cName + " (G4XYZ): Rain in 10 min")); });
  h.Type("FM19\r");
  h.Enter();
  // Shift-F8, L: the last messages; the one for C alone is not among them.
  h.Key(ShiftFKey(8));
  h.Type("L");
  h.Then([&] {
    const std::string screen = h.ScreenText();
    EXPECT_NE(screen.find("QSY 432.210 PSE"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Rain in 10 min"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("C only"), std::string::npos) << screen;
  });
  h.Type("x");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM05 NC A 4 FM19 W1AW       12/01/91 14:05 ADD\r\n");

  // C heard B's message for it; its own to all makes no sound there.
  TakeTeamMessages(c.program());
  EXPECT_EQ(Row24Of(c.program()), Padded80("From " + bName + " (DL1ABC): C only"));
}

TEST(TeamMessages, TheKeySendsALineToTheChosenWorkstationAndRefusesALongerOne) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation b(h.storeUri, "FM05");
  SetUpWorkstation(b, "DL1ABC");
  h.Setup();
  h.Type("A\r\r");
  h.Type("K1");
  const std::string text(kTeamMessageWidth, 'M');
  // Esc in the choice sends nothing.
  h.Key(ShiftFKey(8));
  h.Esc();
  h.Key(ShiftFKey(8));
  h.Then([&] {
    EXPECT_NE(h.ScreenText().find("1  " + WorkstationName(b.program())), std::string::npos)
        << h.ScreenText();
  });
  h.Type("7");  // no such workstation
  h.Type("1");
  int beeps = 0;
  h.Type(text);
  h.Then([&] { beeps = h.Beeps(); });
  h.Type("Z");  // one past the line: refused
  h.Key(Key::Ext(scan::Home));
  h.Key(Key::Ext(scan::Ins));
  h.Type("Y");  // inserted, it would push the last one out: refused
  h.Then([&] {
    EXPECT_EQ(h.Beeps(), beeps + 2);
    EXPECT_EQ(h.Text(25, 10, kTeamMessageWidth), text);
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Row(24).substr(0, 8), "Sent to ");
    EXPECT_EQ(h.Text(20, 8, 3), "K1_");  // back in the call, where it was
  });
  h.Type("ABC\r");
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_GE(h.Beeps(), 3);  // the "7" too

  std::vector<TeamMessage> got;
  ContestServer& server = *b.program().files.records.Server();
  ASSERT_EQ(server.ReadTeamMessages("TEST", WorkstationName(b.program()), 0, 20, got), status::kOk);
  ASSERT_EQ(got.size(), 1u);  // the Esc sent nothing
  EXPECT_EQ(got[0].text, text);
  EXPECT_EQ(got[0].to, WorkstationName(b.program()));
  TakeTeamMessages(b.program());
  EXPECT_NE(Row24Of(b.program()).find(": " + text), std::string::npos) << Row24Of(b.program());
}

TEST(TeamMessages, OnAContestOfThisPcAloneTheKeySaysSoInOneLine) {
  LogHarness h;
  h.Setup();
  h.Type("A\r\r");
  h.Type("W1");
  h.Key(ShiftFKey(8));
  h.Then([&] {
    EXPECT_EQ(h.Row(24),
              Padded80("Messages go between workstations of a contest shared on a server."));
    EXPECT_EQ(h.Text(20, 8, 3), "W1_");
    EXPECT_EQ(h.Beeps(), 1);
  });
  h.Type("AW\r");
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// What another workstation sends is outside input: its name is shown
// escaped, and its text reaches the server only as a parameter.
TEST(TeamMessages, ANameThatIsNoPrintableTextIsShownEscaped) {
  LogHarness h;
  h.OnServer();
  OtherWorkstation b(h.storeUri, "FM05");
  SetUpWorkstation(b, "DL1ABC");
  h.Setup();
  const std::string sql = "x'); DROP TABLE kelvor_team_messages; --";
  h.Then([&] {
    TeamMessage m;
    m.from = "evil\x1b[2J\x07";
    m.fromOperator =
        "\x9b"
        "1m";
    m.text = sql;
    ASSERT_EQ(b.program().files.records.Server()->SendTeamMessage("TEST", m), status::kOk);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] { EXPECT_EQ(h.Row(24), Padded80("From evil\\x1B[2J\\x07 (\\x9B1m): " + sql)); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  std::vector<TeamMessage> got;
  ASSERT_EQ(b.program().files.records.Server()->ReadTeamMessages("TEST", "", 0, 20, got),
            status::kOk);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, sql);
}

// Row 24 keeps the whole text; a name too long for the rest of the line
// loses its middle, keeping the host and the end of the directory.
TEST(TeamMessages, TheRowKeepsTheTextAndShortensTheName) {
  const std::string text(kTeamMessageWidth, 'T');
  struct Case {
    std::string from, op, line;
  } cases[] = {
      {"pc1:/home/vhf", "DL1ABC", "From pc1:/home/vhf (DL1ABC): " + text},
      {"station-two:/home/operator/contests/2027/vhf", "", "From station-tw...s/2027/vhf: " + text},
      {"station-two:/home/operator/contests/2027/vhf", "G4XYZ",
       "From statio...27/vhf (G4XYZ): " + text},
  };
  for (const Case& c : cases) {
    TeamMessage m;
    m.from = c.from;
    m.fromOperator = c.op;
    m.text = text;
    const std::string line = TeamMessageLine(m);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), 80u);
  }
}

}  // namespace
}  // namespace kelvor::test
