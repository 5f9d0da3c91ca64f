// The logging screen's form, typed key by key on the simulated platform.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <vector>

#include "app/logging_script.h"
#include "contest/core/calendar.h"

namespace kelvor::test {
namespace {

const std::string kPossibleDuplicate = "Possible duplicate, press  \x11\xbd ENTER  to continue. ";
const std::string kDuplicate = "Duplicate, press  \x11\xbd ENTER  to continue. ";
const std::string kLogPrompt = "Log contact (\x11\xbd ENTER or N)? ";

std::string Blanks(int n) { return std::string(size_t(n), ' '); }

TEST(QsoEntry, FirstContactIsStoredCountedAndClearsTheForm) {
  LogHarness h;
  h.Setup();
  h.Type("b\r   \rK1ABC\rFN31\r");  // lower-case b is taken as B; SSB, AM, FM, CW
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, int(kLogPrompt.size())), kLogPrompt);
    EXPECT_EQ(h.Text(19, 8, 12), "B    144 mhz");
    EXPECT_EQ(h.Text(19, 28, 3), "CW ");
    EXPECT_EQ(h.Text(21, 22, 14), "12/01/91 14:05");
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(h.Text(22, 2, 19), "FN31 needs: A CD9EF");
    EXPECT_EQ(h.Text(20, 8, 14), Blanks(14));
    EXPECT_EQ(h.Text(21, 8, 28), Blanks(28));
    EXPECT_EQ(h.Text(19, 8, 1), "B");  // the band is kept for the next contact
    EXPECT_EQ(h.program->form.entry.mode, 3);
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.program->form.lastGrid, "FN31");
    EXPECT_EQ(h.Text(25, 1, 80), Blanks(80));
  });
  h.Exit();
  h.Run();
  const std::string text = ReadFile(h.File("TEST.DT5"));
  EXPECT_EQ(text, "FM05 NC B 3 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
  EXPECT_EQ(text.size(), 46u + 2u);
}

TEST(QsoEntry, SameCallOnTheBandWarnsAndTheSameGridIsRefused) {
  LogHarness h;
  h.Setup();
  TypeContact(h, 'B', 3, "K1ABC", "FN31");
  h.Type("\r\rK1ABC\r");  // band and mode kept
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 47), "K1ABC worked on 12/01/91 at 14:05 in grid FN31.");
    EXPECT_EQ(h.Text(25, 1, int(kPossibleDuplicate.size())), kPossibleDuplicate);
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(21, 8, 4), "____");  // the grid of a possible duplicate is not taken over
    EXPECT_EQ(h.Text(24, 1, 5), "1Help");  // key bar back
  });
  h.Type("FN32\r");
  h.Enter();  // another grid: a new contact
  h.Type("\r\rK1ABC\r");
  h.Enter();  // possible duplicate again
  h.Type("FN31\r");
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 35), "K1ABC worked on 12/01/91 at 14:05. ");
    EXPECT_EQ(h.Text(25, 1, int(kDuplicate.size())), kDuplicate);
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.Text(20, 8, 14), Blanks(14));
    EXPECT_EQ(h.Text(21, 8, 28), Blanks(28));
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "2", "4"));
  });
  h.Exit();
  h.Run();
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")),
            "FM05 NC B 3 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 3 FN32 K1ABC      12/01/91 14:05 ADD\r\n");
}

TEST(QsoEntry, BlankGridIsFilledFromTheFirstEarlierContactInKeyOrder) {
  LogHarness h;
  h.Setup();
  TypeContact(h, 'E', 0, "W1AW", "FN43");
  TypeContact(h, 'A', 0, "W1AW", "FN42");
  TypeContact(h, '9', 0, "W1AW", "FN44");
  h.Type("9\r\rW1AW\r");
  h.Enter();  // possible duplicate: worked on 9 already
  h.Type("FN40\r\r");
  h.Type("B\r\rW1AW\r");  // not yet worked on B: no warning
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(21, 8, 4), "FN40");  // band 9 sorts before A and E
  });
  // With a grid of its own the entry keeps it.
  h.Type("FN99");
  h.Key(Key::Ext(scan::Down));
  h.Type("\r\rW1AW\r");
  h.Then([&] { EXPECT_EQ(h.program->form.helpKey, "CDATE"); });
  h.Type("\r\r");
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(21, 8, 4), "FN99");
  });
  h.Exit();
  h.Run();
}

TEST(QsoEntry, FieldOrderFollowsTheGridVisitedFlagAndTheStampStays) {
  struct Step {
    std::string keys;  // "^" is Up
    const char* field;
    int beeps;
  };
  const Step steps[] = {
      {"^", "CBAND", 1},   // Up in the band field: refused
      {"B\r", "CMODE", 0}, {"^", "CBAND", 0}, {"\r", "CMODE", 0},
      {"\r", "CCALL", 0},  {"^", "CMODE", 0}, {"\r", "CCALL", 0},
      {"K1ABC\r", "CGRID", 0},  // first pass: straight to the grid
      {"^", "CTIME", 0},   {"^", "CDATE", 0}, {"^", "CCALL", 0},
      {"\r", "CDATE", 0},  // grid visited: through date and time
      {"\r", "CTIME", 0},  {"\r", "CGRID", 0},
  };
  LogHarness h;
  h.Setup();
  int before = 0;
  for (const Step& s : steps) {
    h.Then([&] { before = h.Beeps(); });
    if (s.keys == "^") {
      h.Key(Key::Ext(scan::Up));
    } else {
      h.Type(s.keys);
    }
    h.Then([&, s] {
      EXPECT_EQ(h.program->form.helpKey, s.field) << "after " << s.keys;
      EXPECT_EQ(h.Beeps() - before, s.beeps) << "after " << s.keys;
    });
    if (std::string(s.field) == "CCALL" && s.keys == "^") h.Pause(150);  // the clock moves on
  }
  h.Then([&] {
    EXPECT_GE(int16_t(h.program->config.utcTime), 1407);
    EXPECT_EQ(h.Text(21, 22, 14), "12/01/91 14:05");  // stamped when the call was first taken
  });
  h.Exit();
  h.Run();
}

TEST(QsoEntry, DateAndTimeFieldsRefuseWhatIsNoDateOrTime) {
  struct Case {
    bool date;  // else the time field
    const char* typed;
    int beeps;
    const char* next;
    int col, width;
    const char* shown;
  };
  const Case cases[] = {
      {true, "022991", 1, "CDATE", 22, 6, "120191"},  // no 29 February 1991
      {true, "1291", 1, "CDATE", 22, 6, "120191"},    // fewer than five digits
      {true, "22891", 0, "CTIME", 22, 8, "02/28/91"},
      {false, "930", 0, "CGRID", 31, 5, "09:30"},
      {false, "2400", 1, "CTIME", 31, 4, "1405"},
      {false, "1260", 1, "CTIME", 31, 4, "1405"},
      {false, "12", 0, "CTIME", 31, 4, "1405"},  // too short: silently again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LogHarness h;
    h.Setup();
    h.Type("B\r\rK1ABC\r");
    h.Key(Key::Ext(scan::Up));  // time
    if (c.date) h.Key(Key::Ext(scan::Up));
    int before = 0;
    h.Then([&] { before = h.Beeps(); });
    h.Type(std::string(c.typed) + "\r");
    h.Then([&] {
      EXPECT_EQ(h.Beeps() - before, c.beeps);
      EXPECT_EQ(h.program->form.helpKey, c.next);
      EXPECT_EQ(h.Text(21, c.col, c.width), c.shown);
    });
    h.Exit();
    h.Run();
  }
}

TEST(QsoEntry, AcceptedDateAndTimeGoIntoTheLogLine) {
  LogHarness h;
  h.Setup();
  h.Type("B\r\rK1ABC\r");
  h.Key(Key::Ext(scan::Up));
  h.Key(Key::Ext(scan::Up));
  h.Type("22891\r930\rFN31\r\r");
  h.Exit();
  h.Run();
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")), "FM05 NC B 4 FN31 K1ABC      02/28/91 09:30 ADD\r\n");
}

TEST(QsoEntry, DownInTheGridAndNAtThePromptKeepEverythingUnlogged) {
  LogHarness h;
  h.Setup();
  h.Type("B\r\rK1ABC\rFN31");
  h.Key(Key::Ext(scan::Down));
  auto keptAndUnlogged = [&] {
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.Text(20, 8, 5), "K1ABC");
    EXPECT_EQ(h.Text(21, 8, 4), "FN31");
    EXPECT_EQ(h.Text(21, 22, 14), "12/01/91 14:05");
    EXPECT_TRUE(ReadFile(h.File("TEST.DT5")).empty());
  };
  h.Then(keptAndUnlogged);
  h.Type("\r\r\r\r\r\r");  // band, mode, call, date, time, grid
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, int(kLogPrompt.size())), kLogPrompt); });
  h.Type("n");
  h.Then(keptAndUnlogged);
  h.Type("\r\r\r\r\r\r\r");  // and this time Enter at the prompt
  h.Then([&] { EXPECT_EQ(h.Text(20, 8, 14), Blanks(14)); });
  h.Exit();
  h.Run();
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")), "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
}

TEST(QsoEntry, ScoreTableCountsContactsPointsAndGridsPerBand) {
  LogHarness h;
  h.Setup();
  const char* aGrids[] = {"FN31", "FN32", "FN33"};
  for (int i = 0; i < 10; ++i)
    TypeContact(h, 'A', 0, std::string("W1A") + char('A' + i), aGrids[i % 3]);
  for (int i = 0; i < 5; ++i)
    TypeContact(h, 'D', 0, std::string("W2A") + char('A' + i), i % 2 ? "FN31" : "FN41");
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("10", "10", "3", "30"));
    EXPECT_EQ(h.Text(7, 14, 25), ScoreRow("5", "10", "2", "20"));
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("15", "20", "5", "100"));
    EXPECT_EQ(h.Text(22, 2, 19), "FN41 needs: ABC 9EF");
  });
  h.Exit();
  h.Run();
}

// Another station holding the score record: the contact is taken back out
// of the log, nothing is counted, and the entry waits for another try.
TEST(QsoEntry, LockedScoreRecordKeepsTheEntryUncounted) {
  LogHarness h;
  h.Setup();
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  OtherStation other(h.dir.path());
  PositionInfo score;
  h.Then([&] {
    ASSERT_EQ(other.Open(score, "TEST.DT3"), 0);
    ScoreRecord r{};
    ASSERT_EQ(other.Call(op::kGetEqual + op::kMultiNoWaitLock, score, r, "FM05"), 0);
  });
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 28), "84) Record in use by others."); });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(20, 8, 4), "W1AW");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(ReadFile(h.File("TEST.DT5")).size(), 48u);
    ScoreRecord r{};
    other.Call(op::kClose, score, r, "");
  });
  h.Type("\r\r");  // grid, then Enter at the prompt: now it goes through
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "2", "4")); });
  h.Exit();
  h.Run();
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")).size(), 2 * 48u);
}

// A log file that refuses the insert for any reason but a duplicate key.
TEST(QsoEntry, RefusedInsertWritesNothingAndKeepsTheEntry) {
  LogHarness h;
  h.Setup();
  sqlite3* db = nullptr;
  h.Then([&] {
    ASSERT_EQ(sqlite3_open(h.File("TEST.DT2").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON records "
                           "BEGIN SELECT RAISE(ABORT, 'no room'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  });
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 32), "Unknown Btrieve error. STATUS= 2"); });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Text(20, 8, 5), "K1ABC");
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_TRUE(ReadFile(h.File("TEST.DT5")).empty());
    EXPECT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  });
  h.Type("\r\r");
  h.Then([&] { EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("1", "1", "1", "1")); });
  h.Exit();
  h.Run();
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")), "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
}

// A command key pressed halfway through a field comes back to what was
// typed, the cursor after it, whatever the command: the operator goes on
// typing. The grid is typed over one filled in from an earlier contact.
TEST(QsoEntry, HalfTypedCallAndGridSurviveEveryCommandKey) {
  struct Case {
    Key key;
    std::string leave;  // what closes the command again
  };
  std::vector<Case> cases = {
      {FKey(1), " "},    {FKey(2), "\x1b"},    {FKey(3), "\x1b"},    {FKey(4), "\x1b"},
      {FKey(5), "\x1b"}, {FKey(6), "\x1b"},    {FKey(7), "\x1b"},    {FKey(8), "\x1b"},
      {FKey(9), "\x1b"}, {FKey(10), "n"},      {AltFKey(1), " "},    {AltFKey(2), "\x1b"},
      {AltFKey(3), ""},  {AltFKey(4), "a"},    {AltFKey(5), "\x1b"}, {AltFKey(6), ""},
      {AltFKey(7), ""},  {AltFKey(8), "\x1b"}, {AltFKey(10), ""},
  };
  for (int n = 1; n <= 10; ++n) {
    cases.push_back({ShiftFKey(n), ""});
    cases.push_back({CtrlFKey(n), ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + std::to_string(int(c.key.code)));
    LogHarness h;
    h.Setup();
    TypeContact(h, 'A', 0, "W1AW", "FN31");
    h.Type("B\r\rW1A");
    h.Key(c.key);
    h.Type(c.leave);
    h.Then([&] {
      EXPECT_EQ(h.program->form.helpKey, "CCALL");
      EXPECT_EQ(h.Text(20, 8, 10), "W1A_______");
      EXPECT_EQ(h.program->screen.cells.cursor.col, 11);
    });
    h.Type("W\r");
    h.Then([&] { EXPECT_EQ(h.Text(21, 8, 4), "FN31"); });  // from the contact on A
    h.Type("FN3");
    h.Key(c.key);
    h.Type(c.leave);
    h.Then([&] {
      EXPECT_EQ(h.program->form.helpKey, "CGRID");
      EXPECT_EQ(h.Text(20, 8, 4), "W1AW");
      EXPECT_EQ(h.Text(21, 8, 4), "FN3_");
    });
    h.Type("2\r");
    h.Enter();
    h.Exit();
    h.Run();
    const std::string log = ReadFile(h.File("TEST.DT5"));
    EXPECT_EQ(log.size(), 2 * 48u);
    if (log.size() >= 2 * 48u) {
      EXPECT_EQ(log.substr(48, 27), "FM05 NC B 4 FN32 W1AW      ");
    }
  }
}

TEST(QsoEntry, BandDateAndTimeTypedTextSurvivesACommand) {
  struct Case {
    const char* reach;  // keys from the band field of a fresh entry...
    int ups;            // ...then this many times Up
    const char* typed;
    int row, col;
    const char* shown;     // back from the command
    const char* rest;      // finishes the field
    const char* accepted;  // shown at the same place
  };
  const Case cases[] = {
      {"", 0, "C", 19, 8, "C", "\r", "C    220 mhz"},
      {"B\r\rK1ABC\r", 2, "0704", 21, 22, "0704__", "91\r", "07/04/91"},
      {"B\r\rK1ABC\r", 1, "93", 21, 31, "93__", "0\r", "09:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LogHarness h;
    h.Setup();
    h.Type(c.reach);
    for (int i = 0; i < c.ups; ++i) h.Key(Key::Ext(scan::Up));
    h.Type(c.typed);
    h.Key(FKey(1));
    h.Type(" ");  // closes the help window
    h.Then([&] { EXPECT_EQ(h.Text(c.row, c.col, int(std::strlen(c.shown))), c.shown); });
    h.Type(c.rest);
    h.Then([&] { EXPECT_EQ(h.Text(c.row, c.col, int(std::strlen(c.accepted))), c.accepted); });
    h.Exit();
    h.Run();
  }
}

// Esc still undoes what was typed, also after a command kept it; Alt-F9
// still starts the entry afresh.
TEST(QsoEntry, EscAndClearStillDropTheTypedText) {
  struct Case {
    Key key;
    const char* field;
  };
  const Case cases[] = {{Key::Char(27), "CCALL"}, {AltFKey(9), "CBAND"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    LogHarness h;
    h.Setup();
    h.Type("B\r\rW1A");
    h.Key(FKey(1));
    h.Type(" ");
    h.Key(c.key);
    h.Then([&] {
      EXPECT_EQ(h.program->form.helpKey, c.field);
      EXPECT_EQ(GetTrimmed(h.program->form.entry.call), "");
    });
    if (std::string(c.field) == "CCALL") {
      h.Then([&] { EXPECT_EQ(h.Text(20, 8, 10), "__________"); });
      h.Type("K");  // the field starts afresh: the first key replaces
      h.Then([&] { EXPECT_EQ(h.Text(20, 8, 10), "K_________"); });
    } else {
      h.Then([&] { EXPECT_EQ(h.Text(20, 8, 10), Blanks(10)); });
    }
    h.Exit();
    h.Run();
  }
}

// The mode field is one character wide; the screen shows the working
// mode's whole text under it, the cursor on its first character.
TEST(QsoEntry, ModeFieldShowsTheWorkingModeWhole) {
  LogHarness h;
  h.Setup();
  h.Type("B\r");
  auto shows = [&](const char* text, const char* after) {
    h.Then([&h, text, after] {
      EXPECT_EQ(h.program->form.helpKey, "CMODE") << after;
      EXPECT_EQ(h.Text(19, 28, 3), text) << after;
      EXPECT_EQ(h.program->screen.cells.cursor.row, 19) << after;
      EXPECT_EQ(h.program->screen.cells.cursor.col, 28) << after;
    });
  };
  shows("SSB", "entering the field");
  h.Type(" ");
  shows("AM ", "Space");
  h.Esc();
  shows("AM ", "Esc keeps the working value");
  h.Type(" ");
  shows("FM ", "Space again");
  h.Key(FKey(1));
  h.Type(" ");
  shows("SSB", "a command: the stored mode again");
  h.Type("  \r");  // AM, FM, stored
  h.Key(Key::Ext(scan::Up));
  shows("FM ", "back from the call field");
  h.Exit();
  h.Run();
}

}  // namespace
}  // namespace kelvor::test
