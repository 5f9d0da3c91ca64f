// A Region 1 contest end to end in a real terminal: made with --rules,
// contacts typed with their reports, serials and locators, the program
// killed with SIGKILL between two of them, and the serials going on after
// the last one logged.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/harness.h"
#include "support/run_command.h"
#include "support/tmux_pane.h"

namespace kelvor {
namespace {

using test::HaveTmux;
using test::TmuxPane;

// Band B, the mode offered, the call, then (the serial sent shown) the
// report kept, the serial and the locator received, and Enter to log it.
void TypeContact(TmuxPane& pane, const std::string& call, const std::string& serial,
                 const std::string& locator, const std::string& serialSent) {
  ASSERT_TRUE(pane.WaitForRow(24, "4Find")) << pane.Screen();
  pane.Keys("B Enter Enter " + call + " Enter");
  ASSERT_TRUE(pane.WaitForRow(21, "Sent: 59  " + serialSent)) << pane.Screen();
  pane.Keys("Enter " + serial + " Enter " + locator + " Enter");
  ASSERT_TRUE(pane.WaitForRow(25, "Log contact")) << pane.Screen();
  pane.Keys("Enter");
  // The form is empty again once the contact is in.
  ASSERT_TRUE(pane.WaitFor([&](TmuxPane& p) {
    return p.Row(20).find(call) == std::string::npos && p.Row(25).find("Log") == std::string::npos;
  })) << pane.Screen();
}

TEST(EndToEnd, RegionOneContestWithSerialsAcrossAKill) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  {
    TmuxPane pane(dir.path(), "", "--rules IARU-R1");
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(pane.WaitForRow(17, "Press any key to begin.")) << pane.Screen();
    pane.Keys("x");
    ASSERT_TRUE(pane.AnswerPrompts({{"TEST", "Enter hours from UTC: "},
                                    {"0", "Enter station locator: "},
                                    {"jn87ue", "Enter station state: "},
                                    {"", "Enter station call: "}}))
        << pane.Screen();
    pane.Keys("OE3ABC Enter");
    TypeContact(pane, "DL1XYZ", "7", "jn88ab", "001");
    TypeContact(pane, "OK1KKK", "12", "JO70FD", "002");
    ASSERT_GT(pane.ProgramPid(), 0);
    kill(pane.ProgramPid(), SIGKILL);
    ASSERT_TRUE(pane.WaitFor([](TmuxPane& p) {
      return p.Screen().find("EXIT=137") != std::string::npos;
    })) << pane.Screen();
  }
  // No --rules: the contest's own; the next number after the last logged.
  TmuxPane pane(dir.path());
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.WaitForRow(17, "Press any key to begin.")) << pane.Screen();
  pane.Keys("x");
  ASSERT_TRUE(pane.WaitForRow(25, "Enter contest name: ")) << pane.Screen();
  ASSERT_TRUE(pane.AnswerPrompts({{"TEST", "Enter hours from UTC: 0"},
                                  {"", "Enter station locator: JN87UE"},
                                  {"", "Enter station state: "},
                                  {"", "Enter station call: OE3ABC"}}))
      << pane.Screen();
  pane.Keys("Enter");
  TypeContact(pane, "S51A", "3", "JN75DS", "003");
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitForRow(25, "Exit to DOS (Y or N)? ")) << pane.Screen();
  pane.Keys("y");
  ASSERT_TRUE(pane.WaitFor([](TmuxPane& p) {
    return p.Screen().find("EXIT=0") != std::string::npos;
  })) << pane.Screen();

  const std::string text = test::ReadFile(dir / "TEST.DT5");
  for (const char* field : {"STX=1 SRX=7 GRIDSQUARE=JN88AB", "STX=2 SRX=12 GRIDSQUARE=JO70FD",
                            "STX=3 SRX=3 GRIDSQUARE=JN75DS"})
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;

  // The band's EDI file from the same contest, by the program itself.
  std::string out;
  const std::string edi = (dir / "TEST-144.edi").string();
  ASSERT_EQ(test::RunCommand("cd '" + dir.path().string() +
                                 "' && '" KELVOR_BINARY "' --export edi TEST --band 144 -o '" +
                                 edi + "' --contest-name 'IARU R1 VHF' --section SINGLE 2>&1",
                             out),
            0)
      << out;
  const std::string file = test::ReadFile(edi);
  for (const char* line : {"[REG1TEST;1]\r\n", "PCall=OE3ABC\r\n", "PWWLo=JN87UE\r\n",
                           "PBand=144 MHz\r\n", "[QSORecords;3]\r\n"})
    EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;
  for (const char* line : {";DL1XYZ;1;59;001;59;007;;JN88AB;", ";OK1KKK;1;59;002;59;012;;JO70FD;",
                           ";S51A;1;59;003;59;003;;JN75DS;"})
    EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;
}

}  // namespace
}  // namespace kelvor
