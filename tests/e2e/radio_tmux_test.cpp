// The radio and the rotator end to end: the built program in a tmux pane
// with hamlib's dummy radio behind rigctld and its dummy rotator behind
// rotctld, both started here on free ports and driven with rigctl/rotctl.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/geo/course.h"
#include "support/hamlib_daemon.h"
#include "support/harness.h"
#include "support/tmux_pane.h"

namespace kelvor {
namespace {

using test::HamlibDaemon;
using test::HamlibTool;
using test::TmuxPane;

bool Ready() { return test::HaveTmux() && test::HaveHamlibTools(); }

// Waits until row 19 (band, mode, antenna frequency) holds every piece.
bool Row19Shows(TmuxPane& pane, const std::vector<std::string>& pieces) {
  return pane.WaitFor(
      [&](TmuxPane& p) {
        const std::string row = p.Row(19);
        for (const std::string& piece : pieces)
          if (row.find(piece) == std::string::npos) return false;
        return true;
      },
      10);
}

void ExitProgram(TmuxPane& pane) {
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitForRow(25, "Exit to DOS (Y or N)? ")) << pane.Screen();
  pane.Keys("y");
  EXPECT_TRUE(pane.WaitFor([](TmuxPane& p) {
    return p.Screen().find("EXIT=0") != std::string::npos;
  })) << pane.Screen();
}

TEST(RadioEndToEnd, TheBandFieldFollowsRigctldThroughARestart) {
  if (!Ready()) GTEST_SKIP() << "tmux or hamlib's tools are not installed";
  test::TempDir dir;
  const int port = test::FreePort();
  auto rigctld = std::make_unique<HamlibDaemon>("rigctld", port);
  ASSERT_TRUE(rigctld->Ready());
  TmuxPane pane(dir.path(), "", "--keyer none --rig rigctld:127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.SetUpContest()) << pane.Screen();

  // hamlib's dummy radio starts on 145.000 FM.
  EXPECT_TRUE(Row19Shows(pane, {"Band: B    144 mhz", "Mode: FM ", "  145.000║"})) << pane.Screen();
  HamlibTool("rigctl", port, {"F", "432100000", "M", "USB", "2400"});
  EXPECT_TRUE(Row19Shows(pane, {"Band: D    432 mhz", "Mode: SSB", "  432.100║"})) << pane.Screen();

  pane.Keys("Enter Enter K1ABC Enter FN31 Enter");
  ASSERT_TRUE(pane.WaitForRow(25, "Log contact")) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForRow(22, "FN31 needs:")) << pane.Screen();
  const std::string log = test::ReadFile(dir / "TEST.DT5");
  EXPECT_EQ(log.substr(0, 28), "FN20 NC D 4 FN31 K1ABC      ") << "the radio's band and mode";
  EXPECT_EQ(test::WithoutDetails(log).size(), 48u) << log;
  EXPECT_NE(log.find(" | SEC="), std::string::npos) << log;
  EXPECT_NE(log.find(" FREQ_HZ=432100000 "), std::string::npos) << "the radio's frequency: " << log;

  rigctld->Kill();
  EXPECT_TRUE(Row19Shows(pane, {"Band: D    432 mhz", "Mode: SSB", "   no rig║"})) << pane.Screen();
  rigctld = std::make_unique<HamlibDaemon>("rigctld", port);
  ASSERT_TRUE(rigctld->Ready());
  // A fresh dummy radio: 145.000 FM again, and the new entry follows it.
  EXPECT_TRUE(Row19Shows(pane, {"Band: B    144 mhz", "Mode: FM ", "  145.000║"})) << pane.Screen();
  ExitProgram(pane);
}

TEST(RadioEndToEnd, AltF7TurnsRotctldToTheBearingOfTheGridFound) {
  if (!Ready()) GTEST_SKIP() << "tmux or hamlib's tools are not installed";
  test::TempDir dir;
  const int port = test::FreePort();
  HamlibDaemon rotctld("rotctld", port);
  ASSERT_TRUE(rotctld.Ready());
  TmuxPane pane(dir.path(), "", "--keyer none --rotator rotctld:127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.SetUpContest()) << pane.Screen();

  pane.Keys("F4");
  ASSERT_TRUE(pane.WaitForRow(19, "Enter target grid:")) << pane.Screen();
  pane.Keys("FN42 Enter");
  ASSERT_TRUE(pane.WaitForRow(22, "Distance")) << pane.Screen();
  pane.Keys("M-F7");
  ASSERT_TRUE(pane.WaitForRow(22, "Turning, any key leaves.")) << pane.Screen();
  // The dummy turns about 6 degrees a second; the watch ends when it stops.
  ASSERT_TRUE(
      pane.WaitFor([](TmuxPane& p) { return p.Row(22).find("Turning") == std::string::npos; }, 30))
      << pane.Screen();
  const float bearing = GridCourse("FN20", "FN42").bearing;
  EXPECT_NE(pane.Row(21).find("Antenna points to    : " + BearingText(bearing).substr(0, 7)),
            std::string::npos)
      << pane.Row(21);
  const std::string position = HamlibTool("rotctl", port, {"p"});
  ASSERT_FALSE(position.empty());
  EXPECT_NEAR(std::stod(position), bearing, 0.5) << position;
  ExitProgram(pane);
}

}  // namespace
}  // namespace kelvor
