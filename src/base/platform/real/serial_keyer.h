// The keying line on a serial port's DTR. The system calls it makes go
// through ModemControl so that a stand-in can time them (a pseudo-terminal
// refuses the modem-control ioctls).
#pragma once
#include <memory>
#include <string>

#include "base/platform/devices.h"

namespace kelvor {

class ModemControl {
 public:
  virtual ~ModemControl() = default;
  // open(2) of the device; a file descriptor or -1 with errno set.
  virtual int Open(const std::string& path) = 0;
  // ioctl(fd, request, &bits) for TIOCMBIS / TIOCMBIC; -1 with errno set.
  virtual int SetBits(int fd, unsigned long request, int bits) = 0;
  virtual void Close(int fd) = 0;
};

// The system's own calls.
std::unique_ptr<ModemControl> SystemModemControl();

// Opens path once and clears DTR at once (some adapters raise it while
// opening). A device that cannot be opened or keyed keys nothing and says
// so in Problem(); no call ever blocks.
std::unique_ptr<KeyingLine> MakeSerialKeyingLine(const std::string& path,
                                                 std::unique_ptr<ModemControl> io);

// The serial port of a keying port (comport::kCom1 .. kCom4): /dev/ttyS0
// .. /dev/ttyS3.
std::string SerialPortPath(int16_t keyingPort);

}  // namespace kelvor
