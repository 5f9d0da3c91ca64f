// The radio and the rotator through hamlib: what the options name, and the
// real devices against hamlib's dummy radio (in the process and behind
// rigctld) and dummy rotator (behind rotctld).
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>

#include "base/platform/real/device_factory.h"
#include "base/platform/real/radio_choice.h"
#include "support/hamlib_daemon.h"

namespace kelvor {
namespace {

TEST(RadioChoice, NamesAModelOnAPortOrADaemon) {
  struct Case {
    const char* text;
    bool valid;
    int model;
    const char* path;
    int baud;
  };
  const Case cases[] = {
      {"none", true, 0, "", 0},
      {"3073:/dev/ttyUSB0:19200", true, 3073, "/dev/ttyUSB0", 19200},
      {"3073:/dev/ttyUSB0", true, 3073, "/dev/ttyUSB0", 0},
      {"1", true, 1, "", 0},
      {"rigctld", true, 2, "localhost:4532", 0},
      {"rigctld:shack", true, 2, "shack:4532", 0},
      {"rigctld:192.168.1.5:4000", true, 2, "192.168.1.5:4000", 0},
      {"", false, 0, "", 0},
      {"rigctld:", false, 0, "", 0},
      {"rigctld:host:port", false, 0, "", 0},
      {"rigctld:host:70000", false, 0, "", 0},
      {"ic7300", false, 0, "", 0},
      {"3073:", false, 0, "", 0},
      {"3073:/dev/ttyUSB0:fast", false, 0, "", 0},
      {"0:/dev/ttyUSB0", false, 0, "", 0},
  };
  for (const Case& c : cases) {
    auto choice = ParseRadioChoice(c.text, "rigctld", 4532);
    ASSERT_EQ(choice.has_value(), c.valid) << c.text;
    if (!choice) continue;
    EXPECT_EQ(choice->model, c.model) << c.text;
    EXPECT_EQ(choice->path, c.path) << c.text;
    EXPECT_EQ(choice->baud, c.baud) << c.text;
  }
  EXPECT_EQ(ParseRadioChoice("rotctld", "rotctld", 4533)->path, "localhost:4533");
}

TEST(RadioChoice, AModelHamlibDoesNotKnowIsRefused) {
  EXPECT_THROW(MakeRig({999999, "/dev/null", 0}), std::runtime_error);
  EXPECT_EQ(MakeRig({}), nullptr);
  EXPECT_EQ(MakeRotator({}), nullptr);
}

using RigCheck = std::function<bool(const RigReading&)>;
using RotCheck = std::function<bool(const RotatorReading&)>;

// Waits on the device's descriptor, as the program's poll() does, until a
// reading satisfies check.
template <class Device, class Reading, class Check>
bool WaitOn(Device& device, const Check& check, Reading& last, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    pollfd fd{device.Descriptor(), POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) {
      last = device.Take();
      if (check(last)) return true;
    }
  }
  return false;
}
bool Until(Rig& rig, const RigCheck& check, RigReading& last) {
  return WaitOn(rig, check, last, 8);
}
bool Until(Rotator& rot, const RotCheck& check, RotatorReading& last) {
  return WaitOn(rot, check, last, 20);
}

TEST(HamlibRig, TheDummyRadioAnswersThroughTheDescriptor) {
  auto rig = MakeRig({1, "", 0});
  ASSERT_NE(rig, nullptr);
  RigReading r;
  ASSERT_TRUE(Until(
      *rig, [](const RigReading& x) { return x.answering; }, r));
  EXPECT_EQ(r.hz, 145'000'000);  // where hamlib's dummy radio starts
  EXPECT_EQ(r.mode, RigMode::kFM);
}

TEST(HamlibRig, FollowsRigctldAndComesBackAfterItIsRestarted) {
  if (!test::HaveHamlibTools()) GTEST_SKIP() << "hamlib's daemons are not installed";
  const int port = test::FreePort();
  auto daemon = std::make_unique<test::HamlibDaemon>("rigctld", port);
  ASSERT_TRUE(daemon->Ready());
  auto rig = MakeRig({2, "127.0.0.1:" + std::to_string(port), 0});
  RigReading r;
  ASSERT_TRUE(Until(
      *rig, [](const RigReading& x) { return x.answering; }, r));

  const struct {
    const char* hz;
    const char* mode;
    RigMode expected;
  } tunings[] = {{"144200000", "USB", RigMode::kSSB}, {"50125000", "CW", RigMode::kCW},
                 {"432100000", "LSB", RigMode::kSSB}, {"146520000", "FM", RigMode::kFM},
                 {"50400000", "AM", RigMode::kAM},    {"144174000", "PKTUSB", RigMode::kOther}};
  for (const auto& t : tunings) {
    ASSERT_NE(test::HamlibTool("rigctl", port, {"F", t.hz, "M", t.mode, "0"}), "\n") << t.hz;
    const int64_t hz = std::stoll(t.hz);
    EXPECT_TRUE(Until(
        *rig,
        [&](const RigReading& x) { return x.answering && x.hz == hz && x.mode == t.expected; }, r))
        << t.hz << " " << t.mode << ": last " << r.hz << " " << int(r.mode);
  }

  daemon->Kill();
  EXPECT_TRUE(Until(
      *rig, [](const RigReading& x) { return !x.answering; }, r));
  daemon = std::make_unique<test::HamlibDaemon>("rigctld", port);
  ASSERT_TRUE(daemon->Ready());
  EXPECT_TRUE(Until(
      *rig, [](const RigReading& x) { return x.answering; }, r));
}

TEST(HamlibRig, ARadioThatIsNotThereReadsAsNotAnswering) {
  auto rig = MakeRig({2, "127.0.0.1:" + std::to_string(test::FreePort()), 0});
  pollfd fd{rig->Descriptor(), POLLIN, 0};
  ASSERT_EQ(poll(&fd, 1, 5000), 1);
  RigReading r = rig->Take();
  EXPECT_FALSE(r.answering);
  EXPECT_EQ(poll(&fd, 1, 0), 0) << "taken: quiet until something changes";
}

TEST(HamlibRotator, TurnsRotctldAndSaysWhenItStops) {
  if (!test::HaveHamlibTools()) GTEST_SKIP() << "hamlib's daemons are not installed";
  const int port = test::FreePort();
  test::HamlibDaemon daemon("rotctld", port);
  ASSERT_TRUE(daemon.Ready());
  auto rot = MakeRotator({2, "127.0.0.1:" + std::to_string(port), 0});
  const uint32_t turn = rot->Turn(12.5);
  RotatorReading r;
  bool sawMoving = false;
  ASSERT_TRUE(Until(
      *rot,
      [&](const RotatorReading& x) {
        sawMoving = sawMoving || (x.moving && x.turn == turn);
        return x.turn == turn && !x.moving;
      },
      r));
  EXPECT_TRUE(r.answering);
  EXPECT_TRUE(sawMoving);
  const std::string position = test::HamlibTool("rotctl", port, {"p"});
  EXPECT_EQ(position.substr(0, 5), "12.50");
  // The reading that ends the watch is where the antenna came to rest,
  // not one taken while it was still slowing into the target.
  ASSERT_FALSE(position.empty());
  EXPECT_NEAR(r.azimuth, std::stod(position), 0.01);
}

TEST(HamlibRotator, ARotatorThatIsNotThereSaysSoForThatTurn) {
  auto rot = MakeRotator({2, "127.0.0.1:" + std::to_string(test::FreePort()), 0});
  const uint32_t turn = rot->Turn(90);
  RotatorReading r;
  ASSERT_TRUE(Until(
      *rot, [&](const RotatorReading& x) { return x.turn == turn; }, r));
  EXPECT_FALSE(r.answering);
}

}  // namespace
}  // namespace kelvor
