// One interface per device. Each has a real implementation (platform/real)
// and a simulated one (platform/sim); the program only sees these.
#pragma once
#include <optional>
#include <string>

#include "platform/event_sources.h"
#include "platform/keys.h"
#include "platform/text_screen.h"

namespace kelvor {

// Shows the cell buffer on the user's display.
class Display {
 public:
  virtual ~Display() = default;
  // Brings the display up to date with the buffer (only changes are sent).
  virtual void Refresh(const TextScreen& screen) = 0;
  // The adapter's text mode; 7 means a monochrome display.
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
  // The Ctrl and Alt keys as they are held now.
  virtual ShiftState Shift() = 0;
  // Sleeps until input may be waiting, an outside source has news (see
  // EventSources) or `seconds` have passed.
  virtual void Wait(double seconds) = 0;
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
  // machine allows, e.g. at real-time priority with the CPUs kept awake.
  virtual void Punctual(bool) {}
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

// The transmitter's keying line (DTR of a serial port).
class KeyingLine {
 public:
  virtual ~KeyingLine() = default;
  virtual void Set(bool keyDown) = 0;
  // A one-line notice for row 25 when the device could not be used.
  virtual std::string Problem() { return {}; }
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints one line (the line ending is added). False when not ready.
  virtual bool PrintLine(const std::string& line) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the user's command interpreter and returns when it ends.
  virtual void Run() = 0;
};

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
};

}  // namespace kelvor
