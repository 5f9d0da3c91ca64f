// One interface per device. Each has a real implementation (platform/real)
// and a simulated one (platform/sim); the program only sees these.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "base/platform/event_sources.h"
#include "base/platform/keys.h"
#include "base/platform/text_screen.h"

namespace kelvor {

// The display adapter's text modes.
constexpr int kColourTextMode = 3;
constexpr int kMonochromeTextMode = 7;

// Shows the cell buffer on the user's display.
class Display {
 public:
  virtual ~Display() = default;
  // Brings the display up to date with the buffer (only changes are sent).
  virtual void Refresh(const TextScreen& screen) = 0;
  // The adapter's text mode: kMonochromeTextMode on a monochrome display.
  virtual int VideoMode() = 0;
  // Hands the terminal back to the user (shell) and takes it again.
  virtual void Suspend() {}
  virtual void Resume() {}
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A key if one is waiting; never blocks.
  virtual std::optional<Key> Read() = 0;
  // True while a key is typed ahead (Read would return one); takes none.
  virtual bool KeyWaiting() = 0;
  // The Ctrl and Alt keys as they are held now.
  virtual ShiftState Shift() = 0;
  // Sleeps until input may be waiting, an outside source has news (see
  // EventSources) or `seconds` have passed.
  virtual void Wait(double seconds) = 0;
  // True once the operator has asked to leave where the program cannot be
  // seen (F10 or Ctrl-C on a terminal too small for it); the keys are
  // taken, not delivered.
  virtual bool TakeLeave() { return false; }
  // While the program waits for something else (the server's answer): the
  // descriptor that becomes readable when keys are typed (-1: none), and
  // whether Ctrl-C was among them, taken (the other keys stay typed).
  virtual int BusyFd() { return -1; }
  virtual bool TakeInterrupt() { return false; }
};

struct LocalTime {
  int year = 1991, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Local() = 0;
  // Seconds since an arbitrary start; never jumps back.
  virtual double Seconds() = 0;
  // Returns at the given reading of Seconds() (at once if it has passed).
  virtual void SleepUntil(double seconds) = 0;
  // While on (the keyer is sending), waits should end as punctually as the
  // machine allows, e.g. at real-time priority.
  virtual void Punctual(bool) {}
  // While on (elements are being keyed), the CPU the calling thread sleeps
  // on wakes from idle at once. It costs power, so only for those spans.
  virtual void KeepCpuAwake(bool) {}
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues a tone after any tone already queued.
  virtual void Tone(int hz, double seconds) = 0;
  // Starts a tone now that lasts at most maxSeconds; Stop ends it.
  virtual void Start(int hz, double maxSeconds) = 0;
  virtual void Stop() = 0;
};

// The keying ports COM1..COM4 by the addresses of their modem-control
// registers, as the command line names them ("/2" .. "/4", else COM1).
namespace comport {
constexpr int16_t kCom1 = 1020;
constexpr int16_t kCom2 = 764;
constexpr int16_t kCom3 = 1004;
constexpr int16_t kCom4 = 748;
}  // namespace comport

// The transmitter's keying line (DTR of a serial port).
class KeyingLine {
 public:
  virtual ~KeyingLine() = default;
  virtual void Set(bool keyDown) = 0;
  // A one-line notice for row 25 when the device could not be used.
  virtual std::string Problem() { return {}; }
};

// Lines are queued and printed in order on the printer's own time, so that
// a printer out of paper never holds up the logging.
class Printer {
 public:
  virtual ~Printer() = default;
  // Queues one line (the line ending is added); never waits.
  virtual void Queue(const std::string& line) = 0;
  // True while printing has stopped: the printer took nothing for a few
  // seconds, or it failed. The queued lines wait for Retry or Drop.
  virtual bool Stalled() = 0;
  // Goes on from where printing stopped; no line is printed twice.
  virtual void Retry() = 0;
  // Forgets every line not yet printed.
  virtual void Drop() = 0;
  // Lines queued and not yet wholly printed.
  virtual size_t Waiting() = 0;
  // A descriptor that becomes readable when printing stalls or a line has
  // been printed (an outside source for EventSources); TakeNews empties it.
  virtual int NewsFd() = 0;
  virtual void TakeNews() = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the user's command interpreter and returns when it ends.
  virtual void Run() = 0;
};

// The radio's frequency and mode as last heard. A radio that is off,
// unplugged or answering nonsense reads as not answering.
enum class RigMode : uint8_t { kOther, kAM, kFM, kCW, kSSB };
struct RigReading {
  bool answering = false;
  int64_t hz = 0;
  RigMode mode = RigMode::kOther;
  bool operator==(const RigReading&) const = default;
};

// The radio, asked on a thread of the device's own (a slow serial radio
// never holds up the program). Its descriptor is an event source.
class Rig {
 public:
  virtual ~Rig() = default;
  // Readable while a changed reading waits.
  virtual int Descriptor() = 0;
  // The newest reading; never blocks.
  virtual RigReading Take() = 0;
};

// The antenna rotator's answer to the last turn asked for.
struct RotatorReading {
  bool answering = false;
  double azimuth = 0;   // degrees, where the antenna points now
  bool moving = false;  // still on its way
  uint32_t turn = 0;    // the Turn this reading answers
  bool operator==(const RotatorReading&) const = default;
};

class Rotator {
 public:
  virtual ~Rotator() = default;
  virtual int Descriptor() = 0;
  // Sends the antenna towards azimuth without waiting for the rotator;
  // returns the number the readings about this turn carry.
  virtual uint32_t Turn(double azimuth) = 0;
  virtual RotatorReading Take() = 0;
};

class UdpInbox;  // base/platform/udp_inbox.h

// The devices a program runs on. Not owning.
struct Devices {
  Display* display = nullptr;
  Keyboard* keyboard = nullptr;
  Clock* clock = nullptr;
  Speaker* speaker = nullptr;
  KeyingLine* keyer = nullptr;
  Printer* printer = nullptr;
  Shell* shell = nullptr;
  EventSources* events = nullptr;  // outside news; the keyboard wakes for it
  Rig* rig = nullptr;              // none unless asked for
  Rotator* rotator = nullptr;      // none unless asked for
  UdpInbox* wsjtx = nullptr;       // a digital-mode program's datagrams (--wsjtx)
};

}  // namespace kelvor
