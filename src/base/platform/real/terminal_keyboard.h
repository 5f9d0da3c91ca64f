// The keyboard device on the user's terminal: decoded keys, and the Ctrl and
// Alt state where the terminal tells it (kitty protocol, Linux console).
#pragma once
#include <deque>
#include <optional>

#include "base/platform/devices.h"
#include "base/platform/real/key_decoder.h"
#include "base/platform/real/terminal_display.h"
#include "base/platform/real/terminal_session.h"

namespace kelvor {

class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(TerminalSession& session, TerminalDisplay& display, EventSources& events);
  std::optional<Key> Read() override;
  bool KeyWaiting() override;
  ShiftState Shift() override;
  void Wait(double seconds) override;
  bool TakeLeave() override;
  int BusyFd() override;
  bool TakeInterrupt() override;

 private:
  // Reads what the terminal has sent, without waiting.
  void Pump();
  ShiftState ConsoleShift() const;
  // Applies Ctrl/Alt changes at the front of the queue.
  void ApplyLeadingShifts();

  TerminalSession& session_;
  TerminalDisplay& display_;
  EventSources& events_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> queue_;  // decoded, not yet delivered
  ShiftState shift_;
  bool consoleShift_ = false;     // the Linux console answers TIOCLINUX
  ShiftState lastConsole_;
  bool leave_ = false;  // F10 or Ctrl-C while the terminal was too small
};

}  // namespace kelvor
