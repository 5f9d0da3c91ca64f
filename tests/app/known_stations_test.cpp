// The known stations on the logging screen: the partial check while the
// call is typed, the grid and text of the call history, the bearing on
// row 22 as soon as the grid is known; and the logging screen as it
// always was without them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/logging_script.h"
#include "base/geo/course.h"
#include "screens/stations/station_lists.h"
#include "support/run_command.h"

namespace kelvor::test {
namespace {

const char* const kHistory =
    "!!Order!!,Call,Name,Loc1,UserText\n"
    "W1AW,Hiram,FN31pr,ARRL HQ\n"
    "W1ABC,Joe,FN41,\n"
    "K1ABC,Bob,FN31,rover\n"
    "not a call,,,\n";
const char* const kCheckPartial = "# calls\nW1AB\nW1XX\nK1JT\n";

Key Backspace() { return Key::Char(8); }

// A logging-screen harness with the two lists (or none) in its directory.
struct KnownHarness : LogHarness {
  explicit KnownHarness(bool lists = true) {
    if (!lists) return;
    std::ofstream(File("calls.csv")) << kHistory;
    std::ofstream(File("MASTER.SCP")) << kCheckPartial;
    std::string error;
    options.knownStations =
        ReadStationLists({File("calls.csv").string(), File("MASTER.SCP").string()}, error);
    if (!options.knownStations) ADD_FAILURE() << error;
  }
  // The panel, rows 3..17 from column 42.
  std::string Panel() const {
    std::string s;
    for (int row = 3; row <= 17; ++row) s += Text(row, 42, 38) + "\n";
    return s;
  }
  std::string panelBefore;
};

// A line of the partial check as the panel shows it.
std::string Line(const std::string& call, bool worked, const std::string& grid = "",
                 const std::string& text = "") {
  auto pad = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return " " + pad(call, 10) + (worked ? "*" : " ") + pad(grid, 4) + " " + pad(text, 20) + " ";
}
const std::string kHeading = " Call       Grid Text        * worked ";
const std::string kBlankLine(38, ' ');

TEST(KnownStations, ThePartialCheckFollowsEachKeyAndGivesTheMapBack) {
  KnownHarness h;
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 80),
              "Skipped as malformed: 1 line of calls.csv (line 5)." + std::string(29, ' '));
  });
  TypeContact(h, 'B', 0, "W1ABC", "FN41");
  TypeContact(h, 'B', 0, "K1ZZZ", "FN20");  // in neither list: the log knows it
  h.Type("\r\r");  // band B, mode
  h.Then([&] { h.panelBefore = h.Panel(); });
  h.Type("W");
  h.Then([&] { EXPECT_EQ(h.Panel(), h.panelBefore) << "one character: the map stays"; });
  h.Type("1");
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 42, 38), kHeading);
    EXPECT_EQ(h.Text(4, 42, 38), Line("W1AB", false));
    EXPECT_EQ(h.Text(5, 42, 38), Line("W1ABC", true, "FN41"));
    EXPECT_EQ(h.Text(6, 42, 38), Line("W1AW", false, "FN31", "ARRL HQ"));
    EXPECT_EQ(h.Text(7, 42, 38), Line("W1XX", false));
    EXPECT_EQ(h.Text(8, 42, 38), kBlankLine);
    EXPECT_EQ(h.Text(20, 8, 10), "W1________") << "the field is as ever";
  });
  h.Type("A");
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 42, 38), Line("W1AB", false));
    EXPECT_EQ(h.Text(5, 42, 38), Line("W1ABC", true, "FN41"));
    EXPECT_EQ(h.Text(6, 42, 38), Line("W1AW", false, "FN31", "ARRL HQ"));
    EXPECT_EQ(h.Text(7, 42, 38), kBlankLine);
  });
  h.Type("Q");
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 42, 38), " <NO KNOWN CALL>" + std::string(22, ' '));
    EXPECT_EQ(h.Text(5, 42, 38), kBlankLine);
  });
  h.Key(Backspace());
  h.Key(Backspace());
  h.Key(Backspace());
  h.Then([&] { EXPECT_EQ(h.Panel(), h.panelBefore) << "back to one character: the map"; });
  h.Key(Backspace());
  h.Type("ZZ");  // the log's own call, worked on this band
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 42, 38), Line("K1ZZZ", true));
    EXPECT_EQ(h.Text(5, 42, 38), kBlankLine);
  });
  h.Key(Backspace());
  h.Key(Backspace());
  h.Type("W1AW\r");
  h.Then([&] {
    EXPECT_EQ(h.Panel(), h.panelBefore) << "the call field left: the map";
    EXPECT_TRUE(h.program->map.mapPanelShown);
  });
  h.Esc();  // the grid field again, as it was
  h.Key(AltFKey(9));
  h.Type("C\r\rW1A");  // on 220 nothing is worked yet
  h.Then([&] { EXPECT_EQ(h.Text(5, 42, 38), Line("W1ABC", false, "FN41")); });
  h.Key(FKey(3));  // a command from the call field: the map's own screen
  h.Then([&] { EXPECT_EQ(h.Text(17, 46, 25), "Move map with arrow keys."); });
  h.Esc();
  h.Then([&] {
    EXPECT_EQ(h.Text(20, 8, 10), "W1A_______") << "typing goes on where it was";
    EXPECT_EQ(h.Text(5, 42, 38), Line("W1ABC", false, "FN41")) << "and so does the check";
  });
  h.Key(AltFKey(9));
  h.Exit();
  h.Run();
}

TEST(KnownStations, TheCallsOfTheLogAreKnownAtTheNextStart) {
  KnownHarness h;
  h.Setup();
  TypeContact(h, 'B', 0, "K1ZZZ", "FN20");
  TypeContact(h, 'C', 0, "N1ZZ", "FN20");
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  h.program.reset();

  h.Setup();
  h.Type("B\r\rZZ");
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 42, 38), Line("K1ZZZ", true));
    EXPECT_EQ(h.Text(5, 42, 38), Line("N1ZZ", false)) << "worked on another band";
    EXPECT_EQ(h.Text(6, 42, 38), kBlankLine);
  });
  h.Key(AltFKey(9));
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(KnownStations, TheHistoryFillsOnlyABlankGridAfterTheLogsOwnContact) {
  KnownHarness h;
  h.Setup();
  // The history has K1ABC in FN31; the log's contact on 144 says FN42.
  TypeContact(h, 'B', 0, "K1ABC", "FN42");
  h.Type("C\r\rK1ABC\r");
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(21, 8, 4), "FN42") << "the earlier contact's grid comes first";
    EXPECT_EQ(h.Text(25, 1, 80), "K1ABC: rover" + std::string(68, ' '));
  });
  h.Key(AltFKey(9));  // a new entry takes the history's text away
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' ')); });
  h.Type("C\r\rW1AW\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(21, 8, 4), "FN31") << "no earlier contact: the history's grid";
    EXPECT_EQ(h.Text(25, 1, 80), "W1AW: ARRL HQ" + std::string(67, ' '));
  });
  h.Type("EM12");
  h.Key(Key::Ext(scan::Down));  // the grid taken, back to the band field
  h.Type("\r\rW1AW\r");            // the call again: on to the date field
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CDATE");
    EXPECT_EQ(GetText(h.program->form.entry.grid), "EM12") << "a grid typed is kept";
  });
  h.Key(AltFKey(9));
  h.Type("C\r\rW1XX\r");  // the check-partial list knows the call, not its grid
  h.Then([&] {
    EXPECT_EQ(h.Text(21, 8, 4), "____");
    EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' '));
  });
  h.Key(AltFKey(9));
  h.Exit();
  h.Run();
}

struct BearingCase {
  const char* station;
  const char* target;
  const char* shown;  // row 22 from column 22
  const char* window;  // the F4 window's bearing, degrees and minutes
};

// Row 22 points the antenna in whole degrees, rounded (never 360); the F4
// window keeps the degrees and minutes, 60 minutes and all.
TEST(KnownStations, RowTwentyTwoHasTheBearingTheBearingDisplayGivesInWholeDegrees) {
  const BearingCase cases[] = {
      {"FM19", "FN20", "Az  56\xF8      126 mi", "   56:14 Deg."},
      {"EM73", "FN42", "Az  47\xF8      981 mi", "   46:38 Deg."},
      {"FN42", "JO01", "Az  53\xF8     3308 mi", "   52:57 Deg."},
      {"FN42", "FN42", "Az   0\xF8        0 mi", "    0:00 Deg."},
      {"FM19", "AA18", "Az 191\xF8     9006 mi", "  190:60 Deg."},
      {"FM19", "CR89", "Az   0\xF8     3463 mi", "  359:31 Deg."},
  };
  for (const BearingCase& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " to " + c.target);
    KnownHarness h;
    h.Setup("TEST", "0", c.station);
    h.Type("B\r\rK9XYZ\r");
    h.Type(std::string(c.target, 3));
    h.Then([&] { EXPECT_EQ(h.Text(22, 22, 19), std::string(19, ' ')) << "no grid yet"; });
    h.Type(std::string(c.target + 3, 1));
    std::string row22;
    h.Then([&] {
      row22 = h.Text(22, 22, 19);
      EXPECT_EQ(row22, c.shown);
    });
    h.Type("\rN");  // the grid taken, not logged
    h.Key(FKey(4));
    h.Enter();  // the bearing display offers the grid just typed
    h.Then([&] {
      EXPECT_EQ(h.Text(19, 42, 27), std::string("Target station's Grid: ") + c.target);
      EXPECT_EQ(h.Text(20, 65, 13), c.window);
      const double miles = std::atof(h.Text(22, 65, 8).c_str());
      EXPECT_EQ(std::atol(row22.substr(10, 6).c_str()), std::lround(miles));
    });
    h.Key(AltFKey(9));
    h.Then([&] { EXPECT_EQ(h.Text(22, 22, 19), std::string(19, ' ')) << "a new entry"; });
    h.Exit();
    h.Run();
  }
}

TEST(KnownStations, AltF7TurnsToTheGridAsSoonAsItIsTyped) {
  KnownHarness h;
  h.sim.rotatorOn = true;
  h.Setup();
  h.Type("B\r\rW1AW\r");  // FN31 from the history
  h.Then([&] { EXPECT_EQ(h.Text(22, 22, 19), CourseLine(GridCourse("FM05", "FN31"))); });
  h.Type("FN42");
  h.Key(AltFKey(7));
  h.Then([&] {
    ASSERT_EQ(h.sim.rotator.turns.size(), 1u);
    EXPECT_FLOAT_EQ(float(h.sim.rotator.turns[0]), GridCourse("FM05", "FN42").bearing);
  });
  h.Then([&] { h.sim.rotator.MoveTo(GridCourse("FM05", "FN42").bearing, false); });
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(21, 8, 4), "FN42") << "what was typed stays";
  });
  h.Key(AltFKey(9));
  h.Exit();
  h.Run();
}

TEST(KnownStations, WithoutTheListsTheScreenIsAsEver) {
  KnownHarness h(false);
  h.Setup();
  TypeContact(h, 'B', 0, "W1ABC", "FN41");
  h.Type("\r\r");
  std::string rowsBefore;
  h.Then([&] {
    h.panelBefore = h.Panel();
    rowsBefore = h.Text(22, 1, 80) + h.Text(25, 1, 80);
  });
  h.Type("W1A");
  h.Then([&] { EXPECT_EQ(h.Panel(), h.panelBefore); });
  h.Type("X\r");
  h.Then([&] { EXPECT_EQ(h.Text(21, 8, 4), "____") << "no history: the grid stays blank"; });
  h.Type("FN42");
  h.Then([&] {
    EXPECT_EQ(h.Panel(), h.panelBefore);
    EXPECT_EQ(h.Text(22, 1, 80) + h.Text(25, 1, 80), rowsBefore) << "no bearing, no text";
  });
  h.Key(AltFKey(9));
  h.Exit();
  h.Run();
}

TEST(KnownStations, AListThatCannotBeReadEndsTheProgramBeforeTheTerminal) {
  TempDir dir;
  std::ofstream(dir / "bad.csv") << "!!Order!!,Name,Loc1\n";
  const struct {
    std::string args, line;
  } cases[] = {
      {"--call-history none.csv", "kelvor: --call-history none.csv: No such file or directory\n"},
      {"--scp none.scp", "kelvor: --scp none.scp: No such file or directory\n"},
      {"--call-history bad.csv",
       "kelvor: --call-history bad.csv: its !!Order!! line names no Call column\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    // No terminal here: had the program reached it, it would say so.
    const int status = RunCommand(
        "cd '" + dir.path().string() + "' && TERM=xterm '" KELVOR_BINARY "' " + c.args +
            " </dev/null 2>&1",
        out);
    EXPECT_EQ(status, 2) << c.args;
    EXPECT_EQ(out, c.line);
  }
}

}  // namespace
}  // namespace kelvor::test
