// The real platform: the user's terminal (screen, keyboard), the system
// clock, and the devices of device_factory.h.
#pragma once
#include <memory>
#include <string>

#include "base/platform/devices.h"
#include "base/platform/real/radio_choice.h"
#include "base/platform/udp_inbox.h"

namespace kelvor {

struct RealOptions {
  std::string keyerDevice;  // --keyer
  std::string audio;        // --audio
  std::string printer;      // --printer
  int16_t keyingPort = comport::kCom1;
  RadioChoice rig;      // --rig
  RadioChoice rotator;  // --rotator
  // --wsjtx: where a digital-mode program sends its datagrams, and which
  // of them are worth keeping.
  std::optional<UdpAddress> wsjtx;
  UdpInbox::Keep wsjtxKeep;
};

class RealPlatform {
 public:
  virtual ~RealPlatform() = default;
  virtual Devices devices() = 0;
};

// Null (with a one-line reason in why) when standard input or output is not
// a terminal able to show the program (TERM=dumb, not a tty).
std::unique_ptr<RealPlatform> MakeRealPlatform(const RealOptions& options, std::string& why);

}  // namespace kelvor
