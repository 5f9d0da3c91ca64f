/*
 * Keys through the DTR output of a serial port, or not at all when the device name is "none". The
 * factory picks the line; a SerialKeyer opens its port in the constructor and then turns each Set
 * into one modem-control request. The file descriptor carries the state: once it is negative, Set
 * and the destructor do nothing and Problem holds the reason.
 */
#include "base/platform/real/serial_keyer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/platform/real/device_factory.h"

namespace kelvor {

namespace {

class SystemCalls : public ModemControl {
 public:
  int Open(const std::string& path) override {
    // Non-blocking: a port without carrier must not hold up the open.
    return open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  // The ioctl wants a pointer to the mask, so the address of the by-value parameter is passed.
  int SetBits(int fd, unsigned long request, int bits) override {
    return ioctl(fd, request, &bits);
  }
  void Close(int fd) override { close(fd); }
};

class NoKeyer : public KeyingLine {
 public:
  explicit NoKeyer(std::string problem = {}) : problem_(std::move(problem)) {}
  void Set(bool) override {}
  std::string Problem() override { return problem_; }

 private:
  std::string problem_;
};

// err comes in by value, so building the string cannot change the error being reported.
std::string Notice(const std::string& path, int err) {
  std::string s = "Keying line " + path + " not usable (" + std::strerror(err) +
                  "): sending without keying.";
  return s.size() > 80 ? s.substr(0, 80) : s;
}

class SerialKeyer : public KeyingLine {
 public:
  SerialKeyer(std::string path, std::unique_ptr<ModemControl> io)
      : path_(std::move(path)), io_(std::move(io)) {
    fd_ = io_->Open(path_);
    if (fd_ < 0) {
      problem_ = Notice(path_, errno);
      return;
    }
    // Key up at once; a device that refuses this cannot key at all.
    if (io_->SetBits(fd_, TIOCMBIC, kAllOutputs) < 0) Fail();
  }
  ~SerialKeyer() override {
    if (fd_ < 0) return;
    io_->SetBits(fd_, TIOCMBIC, kAllOutputs);
    io_->Close(fd_);
  }

  void Set(bool down) override {
    if (fd_ < 0) return;
    // Key down raises DTR alone, while key up clears RTS as well, with the same mask as at opening
    // and closing.
    int rc = down ? io_->SetBits(fd_, TIOCMBIS, TIOCM_DTR)
                  : io_->SetBits(fd_, TIOCMBIC, kAllOutputs);
    if (rc < 0) Fail();
  }

  std::string Problem() override { return problem_; }

 private:
  static constexpr int kAllOutputs = TIOCM_DTR | TIOCM_RTS;

  // Gives up on the device for the rest of the run (an unplugged adapter
  // would fail every edge); the line is left as the device left it.
  void Fail() {
    // The notice comes first because closing may overwrite errno. The -1 afterwards stops later
    // edges and keeps the destructor from closing the descriptor twice.
    problem_ = Notice(path_, errno);
    io_->Close(fd_);
    fd_ = -1;
  }

  std::string path_;
  std::unique_ptr<ModemControl> io_;
  int fd_ = -1;
  std::string problem_;
};

}  // namespace

std::unique_ptr<ModemControl> SystemModemControl() { return std::make_unique<SystemCalls>(); }

std::unique_ptr<KeyingLine> MakeSerialKeyingLine(const std::string& path,
                                                 std::unique_ptr<ModemControl> io) {
  return std::make_unique<SerialKeyer>(path, std::move(io));
}

std::string SerialPortPath(int16_t keyingPort) {
  switch (keyingPort) {
    case comport::kCom2:
      return "/dev/ttyS1";
    case comport::kCom3:
      return "/dev/ttyS2";
    case comport::kCom4:
      return "/dev/ttyS3";
    // kCom1 lands here, and so does any value outside the four ports.
    default:
      return "/dev/ttyS0";
  }
}

std::unique_ptr<KeyingLine> MakeKeyingLine(const std::string& device, int16_t keyingPort) {
  if (device == "none") return std::make_unique<NoKeyer>();
  return MakeSerialKeyingLine(device.empty() ? SerialPortPath(keyingPort) : device,
                              SystemModemControl());
}

}  // namespace kelvor
