// The built program end to end in a real terminal: an 80 x 25 tmux pane,
// keys sent with send-keys, the screen read back with capture-pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/harness.h"
#include "support/tmux_pane.h"

namespace kelvor {
namespace {

using test::HaveTmux;
using test::TmuxPane;

TEST(EndToEnd, SetupAndExitInTmux) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  TmuxPane pane(dir.path());
  ASSERT_TRUE(pane.started());

  ASSERT_TRUE(pane.WaitForRow(17, "Press any key to begin.")) << pane.Screen();
  pane.Keys("x");
  ASSERT_TRUE(pane.WaitForRow(25, "Enter contest name: ")) << pane.Screen();
  EXPECT_EQ(pane.Row(1).rfind("Date:", 0), 0u) << pane.Row(1);
  EXPECT_EQ(pane.Row(2).rfind("╔═══", 0), 0u) << pane.Row(2);
  EXPECT_NE(pane.Row(2).find("╦"), std::string::npos);
  EXPECT_EQ(pane.Row(23).rfind("╚═══", 0), 0u) << pane.Row(23);
  EXPECT_NE(pane.Row(24).find("0Exit"), std::string::npos) << pane.Row(24);

  ASSERT_TRUE(pane.AnswerPrompts({{"TEST", "Enter hours from UTC: "},
                                  {"0", "Enter station grid: "},
                                  {"FN20", "Enter station state: "},
                                  {"NC", "Enter station call: "}}))
      << pane.Screen();
  pane.Keys("W4ABC Enter");
  ASSERT_TRUE(pane.WaitForRow(24, "4Find")) << pane.Screen();
  EXPECT_NE(pane.Row(1).find("Call: W4ABC"), std::string::npos) << pane.Row(1);
  EXPECT_TRUE(std::filesystem::exists(dir / "TEST.DT0"));

  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitForRow(25, "Exit to DOS (Y or N)? ")) << pane.Screen();
  pane.Keys("y");
  ASSERT_TRUE(pane.WaitFor([](TmuxPane& p) {
    return p.Screen().find("STTY=") != std::string::npos;
  })) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("STTY=icanon"), std::string::npos) << "cooked mode again\n" << screen;
  EXPECT_EQ(screen.find("╔"), std::string::npos) << "the normal screen is back\n" << screen;
}

// Alt-F10: the shell starts on a cleared screen with the way back at the
// top left; after EXIT the logging screen is back.
TEST(EndToEnd, ShellStartsOnAClearedScreenInTmux) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  TmuxPane pane(dir.path(), "export SHELL=/bin/sh PS1='sh$ '; echo EARLIER-OUTPUT");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.SetUpContest()) << pane.Screen();

  pane.Keys("M-F10");
  ASSERT_TRUE(pane.WaitForRow(2, "sh$")) << pane.Screen();
  EXPECT_EQ(pane.Row(1), "Type EXIT to return to KELVOR.") << pane.Screen();
  EXPECT_EQ(pane.Screen().find("EARLIER-OUTPUT"), std::string::npos) << "cleared\n"
                                                                     << pane.Screen();

  pane.Keys("exit Enter");
  ASSERT_TRUE(pane.WaitForRow(24, "4Find")) << pane.Screen();
  EXPECT_EQ(pane.Row(19).rfind("║Band:", 0), 0u) << pane.Screen();
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitForRow(25, "Exit to DOS (Y or N)? ")) << pane.Screen();
  pane.Keys("y");
  ASSERT_TRUE(pane.WaitFor([](TmuxPane& p) {
    return p.Screen().find("EXIT=0") != std::string::npos;
  })) << pane.Screen();
}

}  // namespace
}  // namespace kelvor
