// The screen device on the user's terminal.
#pragma once
#include <string>

#include "base/platform/devices.h"
#include "base/platform/real/screen_renderer.h"
#include "base/platform/real/terminal_session.h"

namespace kelvor {

// The second line of the notice a terminal too small for the program shows.
constexpr const char* kLeaveNotice = "F10 or Ctrl-C leaves KELVOR.";

class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(TerminalSession& session);
  void Refresh(const TextScreen& screen) override;
  int VideoMode() override {
    return session_.caps().colour ? kColourTextMode : kMonochromeTextMode;
  }
  void Suspend() override;
  void Resume() override;
  // Draws everything again after a resize or a stop; called by the keyboard
  // while the program waits.
  void Service();
  // The terminal is smaller than 80 x 25 and shows a notice instead.
  bool TooSmall() const { return tooSmall_; }

 private:
  void RedrawAll();

  TerminalSession& session_;
  ScreenRenderer renderer_;
  TextScreen last_;      // what the program last asked to show
  bool haveLast_ = false;
  bool tooSmall_ = false;
  std::string out_;
};

}  // namespace kelvor
