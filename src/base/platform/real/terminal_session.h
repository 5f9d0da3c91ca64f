// The terminal, taken for the program's run: raw input, the alternate
// screen, no visible cursor, the kitty keyboard protocol where offered.
// Whatever way the program ends (destruction, exit(), a terminating or a
// crash signal) the terminal gets its modes, screen and cursor back.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "base/platform/real/terminal_caps.h"

namespace kelvor {

struct TerminalSize {
  int rows = 0, cols = 0;  // 0 when the terminal does not say
};

class TerminalSession {
 public:
  // Null, with a one-line reason, when the terminal cannot be taken.
  // Only one session can be open at a time.
  static std::unique_ptr<TerminalSession> Open(const TerminalCaps& caps, std::string& why);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  const TerminalCaps& caps() const { return caps_; }
  // The kitty keyboard protocol is on (Ctrl and Alt are reported).
  bool kitty() const { return kitty_; }
  // Bytes typed while the terminal was being asked about the protocol.
  std::string TakeEarlyInput();

  // Sends everything, normally in one write(2).
  void Write(std::string_view bytes);
  TerminalSize Size() const;

  // Hands the terminal back (normal screen, cooked mode) and takes it again.
  void Suspend();
  void Resume();
  bool suspended() const { return suspended_; }

  static constexpr int kInputFd = 0;
  static constexpr int kOutputFd = 1;
  // Becomes readable when the terminal was resized or the program continued
  // after a stop: the screen must be drawn again.
  int wakeFd() const;
  // True (once) when that happened since the last call.
  bool TakeRedraw();

 private:
  explicit TerminalSession(const TerminalCaps& caps) : caps_(caps) {}
  void DetectKitty();

  TerminalCaps caps_;
  bool kitty_ = false;
  bool suspended_ = false;
  std::string earlyInput_;
};

}  // namespace kelvor
