#include "base/platform/real/serial_keyer.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "base/platform/real/device_factory.h"
#include "support/harness.h"

namespace kelvor {
namespace {

// Records the calls; fails those it is told to.
class FakeModem : public ModemControl {
 public:
  explicit FakeModem(std::vector<std::string>& log) : log_(log) {}
  int Open(const std::string& path) override {
    log_.push_back("open " + path);
    if (failOpen) {
      errno = ENOENT;
      return -1;
    }
    return 7;
  }
  int SetBits(int fd, unsigned long request, int bits) override {
    EXPECT_EQ(fd, 7);
    std::string b = (bits & TIOCM_DTR ? std::string("DTR") : "") + (bits & TIOCM_RTS ? "+RTS" : "");
    log_.push_back((request == TIOCMBIS ? "set " : "clear ") + b);
    if (failAfter >= 0 && --failAfter < 0) {
      errno = EIO;
      return -1;
    }
    return 0;
  }
  void Close(int fd) override {
    EXPECT_EQ(fd, 7);
    log_.push_back("close");
  }
  bool failOpen = false;
  int failAfter = -1;  // calls that succeed before they all fail

 private:
  std::vector<std::string>& log_;
};

TEST(SerialKeyer, DtrKeysDownAndAllOutputsClearKeyUp) {
  std::vector<std::string> log;
  {
    auto line = MakeSerialKeyingLine("/dev/ttyUSB0", std::make_unique<FakeModem>(log));
    EXPECT_EQ(line->Problem(), "");
    line->Set(true);
    line->Set(false);
  }
  const std::vector<std::string> want = {"open /dev/ttyUSB0", "clear DTR+RTS", "set DTR",
                                         "clear DTR+RTS", "clear DTR+RTS", "close"};
  EXPECT_EQ(log, want);
}

TEST(SerialKeyer, DeviceThatCannotBeOpenedKeysNothingAndSaysSo) {
  std::vector<std::string> log;
  auto modem = std::make_unique<FakeModem>(log);
  modem->failOpen = true;
  auto line = MakeSerialKeyingLine("/dev/ttyS9", std::move(modem));
  line->Set(true);
  line->Set(false);
  EXPECT_EQ(log, std::vector<std::string>{"open /dev/ttyS9"});
  EXPECT_NE(line->Problem().find("/dev/ttyS9"), std::string::npos) << line->Problem();
  EXPECT_LE(line->Problem().size(), 80u);
}

TEST(SerialKeyer, LineThatFailsWhileKeyingIsGivenUp) {
  std::vector<std::string> log;
  auto modem = std::make_unique<FakeModem>(log);
  modem->failAfter = 2;  // the clear at opening and one key-down work
  auto line = MakeSerialKeyingLine("/dev/ttyUSB0", std::move(modem));
  line->Set(true);
  EXPECT_EQ(line->Problem(), "");
  line->Set(false);  // the adapter is gone
  EXPECT_NE(line->Problem(), "");
  line->Set(true);
  line->Set(false);
  const std::vector<std::string> want = {"open /dev/ttyUSB0", "clear DTR+RTS", "set DTR",
                                         "clear DTR+RTS", "close"};
  EXPECT_EQ(log, want);
}

TEST(SerialKeyer, PortsOfTheKeyingAddresses) {
  EXPECT_EQ(SerialPortPath(1020), "/dev/ttyS0");
  EXPECT_EQ(SerialPortPath(764), "/dev/ttyS1");
  EXPECT_EQ(SerialPortPath(1004), "/dev/ttyS2");
  EXPECT_EQ(SerialPortPath(748), "/dev/ttyS3");
}

TEST(SerialKeyer, RealDeviceThatIsNoSerialPortIsReported) {
  test::TempDir dir;
  const std::string file = (dir / "not-a-port").string();
  std::ofstream(file) << "x";
  for (const std::string& device : {file, (dir / "missing").string()}) {
    auto line = MakeKeyingLine(device, 1020);
    EXPECT_NE(line->Problem(), "") << device;
    line->Set(true);  // harmless
  }
  EXPECT_EQ(MakeKeyingLine("none", 1020)->Problem(), "");
}

}  // namespace
}  // namespace kelvor
