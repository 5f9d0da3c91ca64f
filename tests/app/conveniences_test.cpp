// The backup copy (Alt-F4), the printer (Alt-F3) and the shell (Alt-F10)
// as an operator uses them on the logging screen.
#include "app/conveniences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/logging_script.h"
#include "base/platform/real/device_factory.h"
#include "base/platform/real/print_spooler.h"
#include "support/harness.h"
#include "support/run_command.h"

namespace kelvor::test {
namespace {

const std::string kInsertDisk = "Insert log backup disk in A:";
const std::string kInsertPrompt = "then push \x11\xbd ENTER to continue or (A) to abort. ";
const std::string kNotReady = "Drive A: not ready.";
const std::string kNotReadyPrompt =
    "Check drive and push \x11\xbd ENTER to try again or (A) to abort. ";

std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// Where two screen snapshots first differ, or "" when they are the same.
std::string Difference(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); i += 2) {
    if (a.compare(i, 2, b, i, 2) == 0) continue;
    size_t cell = i / 2;
    char where[96];
    std::snprintf(where, sizeof where, "row %zu col %zu: %02x/%02x, was %02x/%02x",
                  cell / kCols + 1, cell % kCols + 1, uint8_t(a[i]), uint8_t(a[i + 1]),
                  uint8_t(b[i]), uint8_t(b[i + 1]));
    return where;
  }
  return a.size() == b.size() ? "" : "sizes differ";
}

// The lines of a text file written with CR LF.
std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::string text = ReadFile(path);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF in " << path;
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Keeps row 24 as the operator saw it at every refresh.
class Row24Display : public sim::SimDisplay {
 public:
  void Refresh(const TextScreen& screen) override {
    SimDisplay::Refresh(screen);
    rows.push_back(screen.RowText(24));
  }
  // The record numbers "Copying record #" showed, in order, each once.
  std::vector<int> Counts() const {
    std::vector<int> counts;
    for (const std::string& r : rows) {
      if (r.rfind("Copying record # ", 0) != 0) continue;
      int n = std::atoi(r.c_str() + 17);
      if (counts.empty() || counts.back() != n) counts.push_back(n);
    }
    return counts;
  }
  std::vector<std::string> rows;
};

class Conveniences : public ::testing::Test {
 protected:
  Conveniences() {
    Devices d = h.sim.devices();
    d.display = &display;
    h.program = std::make_unique<Program>(d, h.options);
  }
  std::filesystem::path Backup() const { return h.options.backupDir / "TEST.DT6"; }
  std::filesystem::path Log() const { return h.File("TEST.DT5"); }
  void Contact(const std::string& call) { TypeContact(h, 'B', 0, call, "FN31"); }

  Harness h;
  Row24Display display;
};

TEST_F(Conveniences, BackupAbortedTouchesNothing) {
  for (const char* answer : {"A", "a"}) {
    SCOPED_TRACE(answer);
    Harness h;
    std::filesystem::create_directories(h.options.backupDir);
    h.Setup();
    h.Key(AltFKey(4));
    h.Then([&] {
      EXPECT_EQ(h.Row(24), Padded(kInsertDisk));
      EXPECT_EQ(h.Row(25).substr(0, kInsertPrompt.size()), kInsertPrompt);
    });
    h.Type(answer);
    TypeContact(h, 'B', 0, "K1AA", "FN31");
    h.Then([&] {
      EXPECT_EQ(h.Text(1, 76, 3), "   ");
      EXPECT_FALSE(h.program->switches.backupOn);
      EXPECT_TRUE(std::filesystem::is_empty(h.options.backupDir));
    });
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
  }
}

TEST_F(Conveniences, BackupCopiesTheLogAndFollowsIt) {
  std::filesystem::create_directories(h.options.backupDir);
  h.Setup();
  Contact("K1AA");
  Contact("K2BB");
  Contact("K3CC");
  h.Key(AltFKey(4));
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(display.Counts(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h.Text(1, 76, 3), "DSK");
    EXPECT_EQ(FileLines(Backup()).size(), 3u);
    EXPECT_EQ(ReadFile(Backup()), ReadFile(Log()));
  });
  Contact("K4DD");
  h.Then([&] {
    EXPECT_EQ(FileLines(Log()).size(), 4u);
    EXPECT_EQ(ReadFile(Backup()), ReadFile(Log()));
  });
  // Off again: later contacts go to the log text file only.
  h.Key(AltFKey(4));
  h.Then([&] { EXPECT_EQ(h.Text(1, 76, 3), "   "); });
  Contact("K5EE");
  h.Then([&] {
    std::vector<std::string> log = FileLines(Log()), copy = FileLines(Backup());
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(copy, std::vector<std::string>(log.begin(), log.begin() + 4));
    display.rows.clear();
  });
  // On once more: the copy is made again from the whole log.
  h.Key(AltFKey(4));
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(display.Counts(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ReadFile(Backup()), ReadFile(Log()));
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST_F(Conveniences, BackupDriveThatGoesAwayAndComesBack) {
  std::filesystem::create_directories(h.options.backupDir);
  h.Setup();
  Contact("K1AA");
  h.Key(AltFKey(4));
  h.Enter();
  h.Then([&] { std::filesystem::remove_all(h.options.backupDir); });
  Contact("K2BB");  // the stick is pulled: its copy cannot be appended to
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Padded(kNotReady));
    EXPECT_EQ(h.Row(25).substr(0, kNotReadyPrompt.size()), kNotReadyPrompt);
    EXPECT_EQ(h.Text(1, 76, 3), "DSK");
    EXPECT_EQ(FileLines(Log()).size(), 2u);  // the contact itself is safe
  });
  h.Enter();  // still not there
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Padded(kNotReady));
    std::filesystem::create_directories(h.options.backupDir);
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 76, 3), "DSK");
    EXPECT_EQ(ReadFile(Backup()), ReadFile(Log()));
  });
  Contact("K3CC");
  h.Then([&] {
    EXPECT_EQ(FileLines(Log()).size(), 3u);
    EXPECT_EQ(ReadFile(Backup()), ReadFile(Log()));
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// The copy itself changes while the stick stays (the file removed, another
// stick with an old copy in the same place): the next line must not be
// appended to what is there now.
TEST_F(Conveniences, BackupCopyThatIsNoLongerOursIsMadeAgainWhole) {
  const std::pair<const char*, std::function<void(const std::filesystem::path&)>> changes[] = {
      {"removed", [](const std::filesystem::path& copy) { std::filesystem::remove(copy); }},
      {"another copy",
       [](const std::filesystem::path& copy) {
         std::filesystem::remove(copy);
         std::ofstream(copy) << "FN20 NC A 4 FN20 W9OLD      06/10/90 18:00 ADD\r\n";
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Harness h;
    std::filesystem::create_directories(h.options.backupDir);
    const std::filesystem::path copy = h.options.backupDir / "TEST.DT6", log = h.File("TEST.DT5");
    h.Setup();
    TypeContact(h, 'B', 0, "K1AA", "FN31");
    TypeContact(h, 'B', 0, "K2BB", "FN31");
    h.Key(AltFKey(4));
    h.Enter();
    h.Then([&, change = change] { change(copy); });
    TypeContact(h, 'B', 0, "K3CC", "FN31");
    h.Then([&] {
      EXPECT_EQ(h.Row(24), Padded(kNotReady));
      EXPECT_EQ(FileLines(log).size(), 3u);
    });
    h.Enter();
    h.Then([&] {
      EXPECT_EQ(h.Text(1, 76, 3), "DSK");
      EXPECT_EQ(ReadFile(copy), ReadFile(log));
    });
    TypeContact(h, 'B', 0, "K4DD", "FN31");
    h.Then([&] { EXPECT_EQ(ReadFile(copy), ReadFile(log)); });
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
  }
}

TEST_F(Conveniences, BackupDriveFaultsAtSwitchOn) {
  struct Fault {
    const char* what;
    std::function<void(Harness&)> make, mend;
  };
  const std::vector<Fault> faults = {
      {"no stick", [](Harness&) {},
       [](Harness& h) { std::filesystem::create_directories(h.options.backupDir); }},
      {"full stick",
       [](Harness& h) {
         std::filesystem::create_directories(h.options.backupDir);
         std::filesystem::create_symlink("/dev/full", h.options.backupDir / "TEST.DT6");
       },
       [](Harness& h) { std::filesystem::remove(h.options.backupDir / "TEST.DT6"); }},
  };
  for (const Fault& f : faults) {
    for (bool retry : {true, false}) {
      SCOPED_TRACE(std::string(f.what) + (retry ? ", mended" : ", aborted"));
      Harness h;
      f.make(h);
      h.Setup();
      TypeContact(h, 'B', 0, "K1AA", "FN31");
      h.Key(AltFKey(4));
      h.Enter();
      h.Then([&] {
        EXPECT_EQ(h.Row(24), Padded(kNotReady));
        EXPECT_EQ(h.Row(25).substr(0, kNotReadyPrompt.size()), kNotReadyPrompt);
      });
      if (retry) {
        h.Then([&] { f.mend(h); });
        h.Enter();
      } else {
        h.Type("A");
      }
      TypeContact(h, 'B', 0, "K2BB", "FN31");
      h.Then([&] {
        const std::filesystem::path copy = h.options.backupDir / "TEST.DT6";
        EXPECT_EQ(h.program->switches.backupOn, retry);
        EXPECT_EQ(h.Text(1, 76, 3), retry ? "DSK" : "   ");
        EXPECT_EQ(FileLines(h.File("TEST.DT5")).size(), 2u);
        if (retry) {
          EXPECT_EQ(ReadFile(copy), ReadFile(h.File("TEST.DT5")));
        }
      });
      h.Exit();
      EXPECT_EQ(h.Run(), 0);
    }
  }
}

TEST_F(Conveniences, PrinterSwitchTwiceLeavesItOff) {
  h.Setup();
  h.Key(AltFKey(3));
  h.Then([&] { EXPECT_EQ(h.Text(1, 71, 3), "PRT"); });
  h.Key(AltFKey(3));
  h.Then([&] { EXPECT_EQ(h.Text(1, 71, 3), "   "); });
  Contact("K1AA");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_TRUE(h.sim.printer.lines.empty());
  EXPECT_EQ(FileLines(Log()).size(), 1u);
}

TEST_F(Conveniences, PrinterGetsEveryLoggedLine) {
  h.Setup();
  Contact("K1AA");  // before the switch: not printed
  h.Key(AltFKey(3));
  Contact("K2BB");
  Contact("K3CC");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  std::vector<std::string> log = FileLines(Log());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(h.sim.printer.lines, (std::vector<std::string>{log[1], log[2]}));
  EXPECT_EQ(log[1].size(), 46u);
}

TEST_F(Conveniences, PrinterNotReadyAsksInsteadOfEndingTheProgram) {
  h.Setup();
  h.Key(AltFKey(3));
  std::string waiting;  // the band field as it waits, key bar and all
  CursorState cursor;
  h.Then([&] {
    h.sim.printer.ready = false;
    waiting = h.Snapshot();
    cursor = h.program->screen.cells.cursor;
  });
  Contact("K1AA");
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Padded("Printer not ready."));
    const std::string prompt =
        "Check printer and push \x11\xbd ENTER to try again or (A) to abort. ";
    EXPECT_EQ(h.Row(25).substr(0, prompt.size()), prompt);
    h.sim.printer.ready = true;
  });
  h.Enter();  // printed now
  h.Then([&] {
    EXPECT_EQ(h.sim.printer.lines.size(), 1u);
    // The question gave the waiting band field back as it was: the key
    // bar, an empty row 25, the cursor in the field.
    for (int row : {24, 25})
      EXPECT_EQ(h.Snapshot().substr(size_t(row - 1) * 160, 160),
                waiting.substr(size_t(row - 1) * 160, 160))
          << row;
    EXPECT_EQ(h.program->screen.cells.cursor, cursor);
    h.sim.printer.ready = false;
  });
  Contact("K2BB");
  h.Type("a");  // give up on the printer
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 71, 3), "   ");
    EXPECT_FALSE(h.program->switches.printerOn);
    h.sim.printer.ready = true;
  });
  Contact("K3CC");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  std::vector<std::string> log = FileLines(Log());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(h.sim.printer.lines, (std::vector<std::string>{log[0]}));
}

const std::string kPrinterNotReady = "Printer not ready.";
const std::string kLogPrompt = "Log contact (\x11\xbd ENTER or N)? ";

std::vector<Key> Keys(const std::string& text) {
  std::vector<Key> keys;
  for (unsigned char c : text) keys.push_back(Key::Char(c));
  return keys;
}

// The question never takes keys meant for the form: with the next contact
// typed ahead when the printer stops, the keys go to their fields (the
// "A" is the band, not an answer) and the question waits for the log
// prompt, where nothing is being typed.
TEST_F(Conveniences, PrinterQuestionKeepsTypeAheadForTheForm) {
  h.Setup();
  h.Key(AltFKey(3));
  h.Then([&] { h.sim.printer.ready = false; });
  h.Type("B\r\rK1AA\rFN31\r");
  h.sim.keyboard.TypeAhead(Keys("\rA\r\rW9XYZ\r"));  // Log contact, then the next one
  h.Then([&] {  // in the grid field of W9XYZ
    EXPECT_NE(h.Row(24), Padded(kPrinterNotReady));
    EXPECT_TRUE(h.program->switches.printerOn);
    EXPECT_TRUE(h.sim.printer.Stalled());
  });
  h.Type("FN32\r");
  h.Then([&] {
    EXPECT_EQ(h.Row(24), Padded(kPrinterNotReady));
    h.sim.printer.ready = true;
  });
  h.Enter();  // printed now
  h.Then([&] { EXPECT_EQ(h.Row(25).substr(0, kLogPrompt.size()), kLogPrompt); });
  h.Enter();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  std::vector<std::string> log = FileLines(Log());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].substr(8, 1), "A");
  EXPECT_EQ(log[1].substr(17, 5), "W9XYZ");
  EXPECT_EQ(h.sim.printer.lines, log);
  EXPECT_TRUE(h.program->switches.printerOn);
}

// A printer that stops while the operator types asks at the log prompt;
// one that stops while a new entry waits untouched asks at once.
TEST(PrinterQuestion, ComesOnlyWhereNothingIsBeingTyped) {
  struct Case {
    const char* what;
    std::string before;  // typed in the entry before the printer stops
    std::string upTo;    // typed after it, up to the question
    std::string rest;    // after the question, to the end of the contact
  };
  const std::vector<Case> cases = {
      {"new entry untouched", "", "", "B\r\rK2BB\rFN32\r\r"},
      {"in the call field", "B\r\rK2", "BB\rFN32\r", "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.Setup();
    h.Key(AltFKey(3));
    TypeContact(h, 'B', 0, "K1AA", "FN31");
    h.Type(c.before);
    h.Then([&] { h.sim.printer.Stall(); });
    h.Then([&] { EXPECT_EQ(h.Row(24) == Padded(kPrinterNotReady), c.upTo.empty()); });
    h.Type(c.upTo);
    h.Then([&] { EXPECT_EQ(h.Row(24), Padded(kPrinterNotReady)); });
    h.Enter();  // try again: the printer goes on
    h.Then([&] { EXPECT_NE(h.Row(24), Padded(kPrinterNotReady)); });
    h.Type(c.rest);
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
    std::vector<std::string> log = FileLines(h.File("TEST.DT5"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].substr(17, 4), "K2BB");
    EXPECT_EQ(h.sim.printer.lines, log);
  }
}

// At the exit the printer stands still with a line not printed: the exit
// says so, and waiting for the line is waiting through the printer's
// question, which prints it once the printer is back or gives it up.
TEST(PrinterAtExit, WaitingForAPrinterNotReadyAsksAboutIt) {
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "printed once ready" : "aborted");
    Harness h;
    h.Setup();
    h.Key(AltFKey(3));
    h.Then([&] { h.sim.printer.ready = false; });
    h.Type("B\r\rK1AA\rFN31\r");
    h.sim.keyboard.TypeAhead({Key::Char('\r'), FKey(10)});  // Log contact, then the exit
    h.Type("y");
    h.Then([&] { EXPECT_EQ(h.Row(24), Padded("1 log line not yet printed (TEST.DT5 has them).")); });
    h.Enter();  // wait for it
    h.Then([&] {
      EXPECT_EQ(h.Row(24), Padded(kPrinterNotReady));
      h.sim.printer.ready = retry;
    });
    h.Type(retry ? "\r" : "a");
    EXPECT_EQ(h.Run(), 0);
    std::vector<std::string> log = FileLines(h.File("TEST.DT5"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(h.sim.printer.lines, retry ? log : std::vector<std::string>{});
    EXPECT_EQ(h.sim.printer.Waiting(), 0u);
  }
}

// Never "not ready" while a test runs, however loaded the machine.
constexpr double kPatientSeconds = 3600;

// The program with the real printer queue in front of a print command that
// reads nothing until the test opens its gate, and three contacts logged
// with the printer on.
struct GatedPrinter {
  GatedPrinter() {
    Devices d = h.sim.devices();
    d.printer = spooler.get();
    h.program = std::make_unique<Program>(d, h.options);
    h.Setup();
    h.Key(AltFKey(3));
    TypeContact(h, 'B', 0, "K1AA", "FN31");
    TypeContact(h, 'B', 0, "K2BB", "FN32");
    TypeContact(h, 'B', 0, "K3CC", "FN33");
  }
  void OpenGate() { std::ofstream(gate).put('\n'); }
  std::vector<std::string> Log() const { return FileLines(h.File("TEST.DT5")); }

  Harness h;
  const std::filesystem::path printed = h.File("printed.txt"), gate = h.File("gate");
  std::unique_ptr<PrintSpooler> spooler = MakePrintSpooler(
      "until [ -e '" + gate.string() + "' ]; do sleep 0.05; done; cat >> '" + printed.string() + "'",
      kPatientSeconds);
};

// A print command that takes its time holds up nothing: the contacts are
// logged while the first line waits, and then every line reaches the
// printer once, in order.
TEST(PrinterQueue, AWaitingPrintCommandHoldsUpNoContact) {
  GatedPrinter g;
  g.h.Then([&] {
    EXPECT_EQ(g.Log().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(g.printed));  // the first command still waits
    EXPECT_EQ(g.spooler->Waiting(), 3u);
    g.OpenGate();
    EXPECT_TRUE(g.spooler->Drain(60));
  });
  g.h.Exit();
  EXPECT_EQ(g.h.Run(), 0);
  EXPECT_EQ(FileLines(g.printed), g.Log());
}

// F10, Y with lines still queued: the exit says how many and that the log
// text file has them; Enter waits while they print, (L) leaves them.
TEST(PrinterQueue, AnExitWithLinesQueuedWaitsOrLeavesThem) {
  for (bool wait : {true, false}) {
    SCOPED_TRACE(wait ? "wait" : "leave");
    GatedPrinter g;
    Harness& h = g.h;
    h.Exit();
    h.Then([&] {
      EXPECT_EQ(h.Row(24), Padded("3 log lines not yet printed (TEST.DT5 has them)."));
      const std::string prompt =
          "Push \x11\xbd ENTER to wait for the printer or (L) to leave them. ";
      EXPECT_EQ(h.Row(25).substr(0, prompt.size()), prompt);
    });
    if (wait) {
      h.Enter();
      h.Then([&] {
        EXPECT_EQ(h.Row(24), Padded("Printing, 3 log lines to go."));
        EXPECT_EQ(h.Row(25), Padded("Push (L) to leave them unprinted. "));
        g.OpenGate();
        EXPECT_TRUE(g.spooler->Drain(60));
      });
    } else {
      h.Type("l");
    }
    EXPECT_EQ(h.Run(), 0);
    EXPECT_EQ(g.spooler->Waiting(), 0u);
    EXPECT_EQ(g.Log().size(), 3u);
    if (wait)
      EXPECT_EQ(FileLines(g.printed), g.Log());
    else
      EXPECT_FALSE(std::filesystem::exists(g.printed));
  }
}

TEST_F(Conveniences, ShellComesBackToExactlyTheSameScreen) {
  h.Setup();
  Contact("K1AA");
  h.Type("B\r\r");  // in the empty call field, which a command leaves as it was
  std::string before, clock;
  h.Then([&] {
    before = h.Snapshot();
    clock = h.Text(1, 23, 8);
  });
  h.Key(AltFKey(10));
  h.sim.shell.body = [&] {
    EXPECT_EQ(h.Row(1), Padded("Type EXIT to return to KELVOR."));
    for (int r = 2; r <= kRows; ++r) EXPECT_EQ(h.Row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(h.Attr(1, 1), 0x07);
    EXPECT_EQ(h.Attr(25, 80), 0x07);
    // What the operator does out there lands on the screen and takes time.
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) h.program->screen.cells.Put(r, c, '$', 0x4e);
    h.sim.clock.Advance(150);
  };
  h.Then([&] {
    EXPECT_EQ(h.sim.shell.runs, 1);
    EXPECT_EQ(Difference(h.Snapshot(), before), "");  // the clock too, until the next tick
  });
  h.sim.keyboard.Pause(2);
  h.Then([&] { EXPECT_NE(h.Text(1, 23, 8), clock) << "the clock catches up"; });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST_F(Conveniences, ShellKeepsEveryCharacterAndColour) {
  Program& p = h.Make();
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      p.screen.cells.Put(r, c, uint8_t(r * 80 + c), uint8_t(r * 7 + c));
  p.screen.cells.cursor = CursorState{19, 9, true, true};
  p.screen.colour.attr = 0x1e;
  const std::string before = h.Snapshot();
  h.sim.shell.body = [&] {
    p.screen.cells.Clear(0x70);
    p.screen.cells.cursor = CursorState{};
  };
  OsShell(p);
  EXPECT_EQ(h.sim.shell.runs, 1);
  EXPECT_EQ(Difference(h.Snapshot(), before), "");
  EXPECT_EQ(p.screen.cells.cursor, (CursorState{19, 9, true, true}));
  EXPECT_EQ(p.screen.colour.attr, 0x1e);
}

// The real program in tmux: Alt-F10 opens /bin/sh, `exit` brings the
// logging screen back.
class Tmux {
 public:
  explicit Tmux(std::string socket) : socket_(std::move(socket)) {}
  ~Tmux() { Run({"kill-server"}); }
  int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::string cmd = "env -u TMUX tmux -f /dev/null -S '" + socket_ + "'";
    for (const std::string& a : args) {
      std::string quoted;
      for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      cmd += " '" + quoted + "'";
    }
    cmd += " 2>/dev/null";
    std::string text;
    const int status = test::RunCommand(cmd, text);
    if (out) *out = text;
    return status;
  }
  std::string Screen() {
    std::string s;
    Run({"capture-pane", "-p", "-t", "kelvor"}, &s);
    return s;
  }
  // Polls the pane until it passes the test (10 s at most).
  bool WaitUntil(const std::function<bool(const std::string&)>& test) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (test(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitFor(const std::string& text) {
    return WaitUntil([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

 private:
  std::string socket_;
};

TEST(ConveniencesTmux, RealShellAndExit) {
  if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  // The socket in the test's directory, so nothing stays behind in tmux's own.
  Tmux tmux((dir / "tmux.sock").string());
  const std::string command = "cd " + dir.path().string() + " && env SHELL=/bin/sh PS1='$ ' " +
                              KELVOR_BINARY + " --backup-dir " + (dir / "stick").string();
  ASSERT_EQ(tmux.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "kelvor", command}), 0);
  auto send = [&](const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "kelvor"};
    args.insert(args.end(), keys.begin(), keys.end());
    ASSERT_EQ(tmux.Run(args), 0);
  };
  ASSERT_TRUE(tmux.WaitFor("KELVOR")) << tmux.Screen();
  send({"Space"});
  const std::vector<std::pair<std::string, std::string>> setup = {
      {"Enter contest name:", "TMUX"}, {"Enter hours from UTC:", "0"},
      {"Enter station grid:", "FM05"}, {"Enter station state:", "NC"},
      {"Enter station call:", "W4ABC"}};
  for (const auto& [prompt, answer] : setup) {
    ASSERT_TRUE(tmux.WaitFor(prompt)) << tmux.Screen();
    send({"-l", answer});
    send({"Enter"});
  }
  ASSERT_TRUE(tmux.WaitFor("Call: W4ABC")) << tmux.Screen();
  // Into the call field, which a command leaves as it was.
  send({"Enter"});
  send({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Mode: SSB")) << tmux.Screen();
  std::string logging = tmux.Screen();

  send({"M-F10"});
  ASSERT_TRUE(tmux.WaitFor("Type EXIT to return to KELVOR.")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("\n$")) << tmux.Screen();  // the prompt (the pane drops trailing blanks)
  send({"-l", "echo inside-$((6*7))"});
  send({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("inside-42")) << tmux.Screen();
  send({"-l", "exit"});
  send({"Enter"});
  // Everything below the header (whose clock runs on) comes back as it was.
  auto belowHeader = [](const std::string& screen) { return screen.substr(screen.find('\n')); };
  EXPECT_TRUE(tmux.WaitUntil(
      [&](const std::string& s) { return belowHeader(s) == belowHeader(logging); }))
      << "now:\n" << tmux.Screen() << "\nbefore:\n" << logging;
  EXPECT_NE(tmux.Screen().find("Call: W4ABC"), std::string::npos);

  // Still alive and listening: F10 y ends it.
  send({"F10"});
  ASSERT_TRUE(tmux.WaitFor("Exit to DOS (Y or N)?")) << tmux.Screen();
  send({"y"});
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tmux.Run({"has-session", "-t", "kelvor"}) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(tmux.Run({"has-session", "-t", "kelvor"}), 0) << "the program did not end";
}

}  // namespace
}  // namespace kelvor::test
