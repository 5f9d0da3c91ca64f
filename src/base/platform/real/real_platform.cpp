#include "base/platform/real/real_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "base/platform/real/device_factory.h"
#include "base/platform/real/real_clock.h"
#include "base/platform/real/terminal_display.h"
#include "base/platform/real/terminal_keyboard.h"
#include "base/platform/real/terminal_session.h"

namespace kelvor {
namespace {

class TerminalPlatform : public RealPlatform {
 public:
  TerminalPlatform(std::unique_ptr<TerminalSession> session, const RealOptions& options)
      : session_(std::move(session)),
        display_(*session_),
        keyboard_(*session_, display_, events_),
        speaker_(MakeSpeaker(options.audio, clock_)),
        keyer_(MakeKeyingLine(options.keyerDevice, options.keyingPort)),
        printer_(MakePrinter(options.printer)),
        shell_(MakeShell(display_)),
        rig_(MakeRig(options.rig)),
        rotator_(MakeRotator(options.rotator)),
        wsjtx_(OpenInbox(options)) {}

  Devices devices() override {
    return Devices{&display_,      &keyboard_,   &clock_,  speaker_.get(), keyer_.get(),
                   printer_.get(), shell_.get(), &events_, rig_.get(),     rotator_.get(),
                   wsjtx_.get()};
  }

 private:
  // Declared in the order of construction; the devices go before the
  // terminal is given back.
  std::unique_ptr<TerminalSession> session_;
  EventSources events_;
  TerminalDisplay display_;
  TerminalKeyboard keyboard_;
  RealClock clock_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<KeyingLine> keyer_;
  std::unique_ptr<Printer> printer_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<Rig> rig_;
  std::unique_ptr<Rotator> rotator_;
  std::unique_ptr<UdpInbox> wsjtx_;

  static std::unique_ptr<UdpInbox> OpenInbox(const RealOptions& options) {
    if (!options.wsjtx) return nullptr;
    std::string why;
    auto inbox = UdpInbox::Open(*options.wsjtx, options.wsjtxKeep, why);
    if (!inbox) throw std::runtime_error("--wsjtx " + why);
    return inbox;
  }
};

// The reason follows the program's name: "kelvor: needs an 80 x 25 ...".
std::string Need(const std::string& why) { return "needs an 80 x 25 terminal (" + why + ")"; }

}  // namespace

std::unique_ptr<RealPlatform> MakeRealPlatform(const RealOptions& options, std::string& why) {
  if (!isatty(TerminalSession::kInputFd)) {
    why = Need("standard input is not a terminal");
    return nullptr;
  }
  if (!isatty(TerminalSession::kOutputFd)) {
    why = Need("standard output is not a terminal");
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    why = Need("TERM is not set");
    return nullptr;
  }
  std::string name = term;
  if (name == "dumb") {
    why = Need("TERM=dumb cannot show a screen");
    return nullptr;
  }
  TerminalCaps caps = CapsOf(name, std::getenv("NO_COLOR"), ReadTerminfo(name));
  std::string reason;
  auto session = TerminalSession::Open(caps, reason);
  if (!session) {
    why = Need(reason);
    return nullptr;
  }
  // A run killed while keying left its CPU polling: put back first.
  const CpuLatencyPaths latency;
  PutBackLeftLatencies(latency.cpuDirectory, latency.noteDirectory);
  try {
    return std::make_unique<TerminalPlatform>(std::move(session), options);
  } catch (const std::exception& e) {
    // A device option that cannot be honoured (an unwritable WAV file, an
    // unknown --audio value); the terminal is given back on the way out.
    why = e.what();
    return nullptr;
  }
}

}  // namespace kelvor
