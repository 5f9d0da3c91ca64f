// The start-up as an operator meets it: credits, the five setup prompts,
// the configuration record on disk, and the exit.
#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "contest/core/config_file.h"
#include "contest/core/program.h"
#include "screens/review/main_screen.h"
#include "screens/ui/colour.h"
#include "storage/child_process.h"
#include "support/harness.h"

namespace kelvor {
namespace {

using test::Harness;
using test::ReadFile;

TEST(Startup, SetupShowsHeaderAndWritesConfig) {
  Harness h;
  h.Setup("TEST", "5", "fm05", "NC", "W4ABC");
  h.Then([&] {
    // 14:05 local plus five hours.
    EXPECT_EQ(h.Text(1, 1, 36), "Date: 12/01/91  Time: 19:05:00  Grid");
    EXPECT_EQ(h.Text(1, 33, 10), "Grid: FM05");
    EXPECT_EQ(h.Text(1, 45, 7), "ST: NC ");
    EXPECT_EQ(h.Text(1, 53, 11), "Call: W4ABC");
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);

  std::string dt0 = ReadFile(h.File("TEST.DT0"));
  ASSERT_EQ(dt0.size(), 1536u);
  ContestConfig c;
  std::memcpy(&c, dt0.data(), sizeof c);
  EXPECT_EQ(std::string(c.marker, 2), "OK");
  EXPECT_EQ(int(c.utcOffset), 5);
  EXPECT_EQ(std::string(c.stationGrid, 4), "FM05");
  EXPECT_EQ(std::string(c.stationState, 2), "NC");
  EXPECT_EQ(std::string(c.stationCall, 10), "W4ABC     ");
  EXPECT_EQ(int(c.cwSpeed), 505);
  EXPECT_EQ(int(c.utcDate), 33572);  // 12/01/91
  EXPECT_EQ(int(c.utcTime), 1905);
  EXPECT_EQ(int(c.createdDayA), 33572);
  EXPECT_EQ(int(c.createdDayB), 33572);
  EXPECT_EQ(std::string(c.keyMessages, 1200), std::string(1200, ' '));
  EXPECT_EQ(dt0.substr(1391), std::string(145, ' '));

  // The orderly end leaves a cleared light grey screen.
  EXPECT_EQ(h.Row(12), std::string(80, ' '));
  EXPECT_EQ(h.Attr(12, 40), 0x07);
}

TEST(Startup, RefusedEntriesBeepAndAskAgain) {
  Harness h;
  h.Type(" ");
  h.Type("TE ST\r");  // a blank inside
  h.Key(Key::Ext(scan::Home));
  h.Key(Key::Ext(scan::CtrlEnd));
  h.Enter();  // empty
  h.Type("TEST\r");
  h.Type("25\r");
  h.Esc();
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 22), "Enter hours from UTC: "); });
  h.Key(Key::Ext(scan::Del));
  h.Key(Key::Ext(scan::Del));
  h.Enter();  // empty reads 0
  h.Type("FM5\r");
  h.Type("SM05\r");
  h.Type("FT05\r");  // the second letter runs only to S
  h.Type("FS05\r");
  h.Type("U\r");
  h.Type("XX\r");
  h.Type("UT\r");
  h.Type("K4\r");
  h.Type("W4ABC5\r");  // implausible: ends in a digit
  h.Type("W4ABC\r");
  h.Then([&] { EXPECT_EQ(h.Text(1, 39, 4), "FS05") << h.ScreenText(); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  // name x2, offset 25, grid x3, state x2, call x2, plus the exit
  // question's own beep.
  EXPECT_EQ(h.Beeps(), 10 + 1);
  EXPECT_EQ(int(h.program->config.utcOffset), 0);
}

TEST(Startup, SecondStartOffersStoredValues) {
  Harness first;
  first.Setup("FD", "6", "EM73", "GA", "K4XYZ");
  first.Exit();
  ASSERT_EQ(first.Run(), 0);

  Harness second;
  second.options.dataDir = first.dir.path();
  second.Type(" ");
  second.Type("FD\r");
  second.Then([&] { EXPECT_EQ(second.Text(25, 1, 23), "Enter hours from UTC: 6"); });
  second.Enter();
  second.Then([&] { EXPECT_EQ(second.Text(25, 1, 24), "Enter station grid: EM73"); });
  second.Enter();
  second.Then([&] { EXPECT_EQ(second.Text(25, 1, 23), "Enter station state: GA"); });
  second.Enter();
  second.Then([&] { EXPECT_EQ(second.Text(25, 1, 25), "Enter station call: K4XYZ"); });
  second.Enter();
  second.Exit();
  EXPECT_EQ(second.Run(), 0);
  EXPECT_EQ(GetText(second.program->config.stationCall), "K4XYZ     ");
}

// What a start-up did with a configuration file it could not use.
struct Refusal {
  int exitCode = -1;
  std::string row24;
  bool prompted = false;     // a setup prompt after the name came up
  bool unchanged = false;    // TEST.DT0 as it was
  bool nothingElse = false;  // no other file of the contest made
};

Refusal StartOn(const std::string& bytes, mode_t mode) {
  Refusal r;
  Harness h;
  const auto dt0 = h.File("TEST.DT0");
  {
    std::FILE* f = std::fopen(dt0.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  chmod(dt0.c_str(), mode);
  h.Type(" TEST\r");
  h.Then([&] {
    r.row24 = h.Row(24);
    r.prompted = h.Row(25).find("Enter hours") != std::string::npos;
  });
  h.Enter();
  r.exitCode = h.Run();
  chmod(dt0.c_str(), 0644);
  r.unchanged = ReadFile(dt0) == bytes;
  r.nothingElse = std::distance(std::filesystem::directory_iterator(h.dir.path()),
                                std::filesystem::directory_iterator()) == 1;
  return r;
}

// A configuration file that is there but cannot be used is never taken for
// a new contest: refused by name before any prompt, and nothing written.
TEST(Startup, ConfigurationThatCannotBeUsedIsRefusedAndLeftAlone) {
  std::string whole(1536, ' ');
  std::memcpy(whole.data(), "OK", 2);
  const struct {
    const char* what;
    std::string bytes;
    mode_t mode;
    const char* says;
  } cases[] = {
      {"empty", "", 0644, "TEST.DT0 holds no contest configuration."},
      {"cut short", "OK", 0644, "TEST.DT0 holds no contest configuration."},
      {"zeroed", std::string(1536, '\0'), 0644, "TEST.DT0 holds no contest configuration."},
      {"foreign", std::string(1536, 'x'), 0644, "TEST.DT0 holds no contest configuration."},
      {"not readable", whole, 0200, "TEST.DT0 cannot be read (permission)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Refusal r;
    if (c.mode == 0200 && geteuid() == 0) {
      // Root reads any file: the start-up runs as nobody in a child.
      test::ChildProcess child([&](test::ChildProcess& self) {
        if (setgid(65534) != 0 || setuid(65534) != 0) self.Send(-1);
        Refusal inChild = StartOn(c.bytes, c.mode);
        self.Send(int16_t(inChild.exitCode));
        self.Send(inChild.row24.rfind(c.says, 0) == 0);
        self.Send(inChild.prompted);
        self.Send(inChild.unchanged);
        self.Send(inChild.nothingElse);
      });
      r.exitCode = child.Receive();
      ASSERT_NE(r.exitCode, -1) << "cannot become nobody";
      r.row24 = child.Receive() == 1 ? c.says : "(something else)";
      r.prompted = child.Receive() != 0;
      r.unchanged = child.Receive() == 1;
      r.nothingElse = child.Receive() == 1;
    } else {
      r = StartOn(c.bytes, c.mode);
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.row24.substr(0, std::strlen(c.says)), c.says) << r.row24;
    EXPECT_FALSE(r.prompted);
    EXPECT_TRUE(r.unchanged);
    EXPECT_TRUE(r.nothingElse);
  }
}

TEST(Startup, ExitDeclinedAtAPromptKeepsAsking) {
  Harness h;
  h.Type(" ");
  h.Key(FKey(10));
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 22), "Exit to DOS (Y or N)? "); });
  h.Enter();  // the default is N
  // The name prompt accepted its text with exit code 20 (an empty one is
  // refused), so the prompt comes back.
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 20), "Enter contest name: "); });
  h.Type("Q\r");
  h.Key(FKey(10));
  h.Type("y");
  EXPECT_EQ(h.Run(), 0);
  // Ended before the setup completed: no configuration record written.
  EXPECT_FALSE(std::filesystem::exists(h.File("Q.DT0")));
}

TEST(Startup, CreditsBoxGivesBackTheFrame) {
  Harness h;
  Harness reference;
  Program& ref = reference.Make();
  LoadColourScheme(ref, ColourScheme::kDefault);
  DrawMainScreen(ref);
  h.Then([&] { EXPECT_EQ(h.Text(8, 9, 2), "\xc9 "); });
  h.Type(" ");
  h.Then([&] {
    for (int row = 2; row <= 23; ++row)
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(h.program->screen.cells.At(row, col), ref.screen.cells.At(row, col))
            << row << "," << col;
      }
  });
  h.Type("T\r");
  h.Key(FKey(10));
  h.Type("y");
  EXPECT_EQ(h.Run(), 0);
}

TEST(Startup, HelpWindowRestoresWhatItCovered) {
  Harness h;
  std::string before;
  h.Type(" ");
  h.Then([&] { before = h.Snapshot(); });
  h.Key(FKey(1));
  h.Then([&] { EXPECT_NE(h.Snapshot(), before); });
  h.Type("x");  // any key closes the window
  h.Then([&] { EXPECT_EQ(h.Snapshot(), before); });
  h.Key(FKey(10));
  h.Type("y");
  EXPECT_EQ(h.Run(), 0);
}

// A text file that cannot be used ends in the error trap, which names the
// file on the row below its number.
TEST(Startup, ErrorTrapNamesTheTextFileItCouldNotUse) {
  const std::string end = "Press  \x11\xbd ENTER  to end program. ";
  struct Case {
    const char* what;
    std::function<void(Harness&)> script;
    std::string line24, line25;
  };
  const Case cases[] = {
      {"help file missing",
       [](Harness& h) {
         h.options.helpDirs.clear();
         h.Type(" ");
         h.Key(FKey(1));
       },
       "A program error has occured. Error # 53", "File KELVOR.HLP.  " + end},
      {"log text file turned into a directory while logging",
       [](Harness& h) {
         h.Setup();
         h.Then([&h] {
           std::filesystem::remove(h.File("TEST.DT5"));
           std::filesystem::create_directory(h.File("TEST.DT5"));
         });
         h.Type("B\r\rW1AW\rFN31\r\r");
       },
       "A program error has occured. Error # 61", "File TEST.DT5.  " + end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    c.script(h);
    h.Then([&] {
      EXPECT_EQ(h.Text(24, 1, 80), c.line24 + std::string(80 - c.line24.size(), ' '));
      EXPECT_EQ(h.Text(25, 1, int(c.line25.size())), c.line25);
    });
    h.Enter();
    EXPECT_EQ(h.Run(), 1);
  }
}

TEST(Startup, UtcClockFromLocalTimeAndOffset) {
  Harness h("", {1991, 12, 31, 23, 30, 0});
  Program& p = h.Make();
  p.config.utcOffset = 5;
  DeriveUtcClock(p);
  EXPECT_EQ(int(p.config.utcTime), 430);
  EXPECT_EQ(int(p.config.utcDate), 33603);  // 01/01/92

  p.config.utcOffset = 24;
  DeriveUtcClock(p);
  EXPECT_EQ(int(p.config.utcTime), 2330);
  EXPECT_EQ(int(p.config.utcDate), 33603);
}

TEST(Startup, ClockRunsAndRollsOverAtUtcMidnight) {
  Harness h("", {1991, 12, 31, 23, 59, 30});
  h.Setup();
  h.sim.keyboard.Pause(20);
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 7, 8), "12/31/91");
    EXPECT_EQ(h.Text(1, 23, 5), "23:59");
  });
  h.sim.keyboard.Pause(15);
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 7, 8), "01/01/92");
    EXPECT_EQ(h.Text(1, 23, 5), "00:00");
    EXPECT_EQ(int(h.program->config.utcTime), 0);
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(CommandLine, NameAndPortOptions) {
  struct Case {
    const char* line;
    const char* name;
    int16_t port;
  } cases[] = {
      {"/n test", "TEST", 1020},        {"/N TEST", "TEST", 1020},
      {"/NTEST.X", "TEST", 1020},       {"/N CONTEST1990", "CONTEST1990", 1020},
      {"/M /N", "", 1020},              {"/2 /4", "", 764},
      {"  /3", "", 1004},               {"/4/NFD", "FD", 748},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultNameFor(c.line), c.name) << c.line;
    EXPECT_EQ(KeyingPortFor(c.line), c.port) << c.line;
  }
}

TEST(CommandLine, LongDefaultNameIsCutByTheField) {
  Harness h("/N CONTEST1990");
  h.Type(" ");
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 28), "Enter contest name: CONTEST1"); });
  h.Key(FKey(10));
  h.Type("y");
  EXPECT_EQ(h.Run(), 0);
}

TEST(CommandLine, ColourSchemes) {
  struct Case {
    const char* line;
    int videoMode;
    uint8_t frameAttr;  // element 5
    int16_t cursorLines;
  } cases[] = {
      {"", 3, 0x1C, 7},    // light red on blue
      {"/m", 3, 0x07, 7},  // monochrome
      {"/P", 3, 0x04, 7},  // third scheme: red on black
      {"/P /M", 3, 0x07, 7},
      {"", 7, 0x07, 14},  // a monochrome display
  };
  for (const auto& c : cases) {
    Harness h(c.line);
    h.sim.display.videoMode = c.videoMode;
    h.Then([&] {
      EXPECT_EQ(h.Attr(2, 1), c.frameAttr) << c.line;
      EXPECT_EQ(h.program->switches.cursorLines, c.cursorLines);
    });
    h.Type(" ");
    h.Key(FKey(10));
    h.Type("y");
    EXPECT_EQ(h.Run(), 0);
  }
}

}  // namespace
}  // namespace kelvor

namespace kelvor {
namespace {

TEST(Startup, ClockSetBackALittleKeepsTheDate) {
  test::Harness h("", {1991, 12, 31, 12, 0, 30});
  h.Setup();
  h.Pause(2);
  h.Then([&] { h.sim.clock.SetLocal({1991, 12, 31, 11, 59, 10}); });
  h.Pause(2);
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 7, 8), "12/31/91");
    EXPECT_EQ(h.Text(1, 23, 5), "11:59");
    EXPECT_EQ(int(h.program->config.utcTime), 1159);
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

}  // namespace
}  // namespace kelvor
