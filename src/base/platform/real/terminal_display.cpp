/*
 * Puts the program's screen on the terminal by way of the renderer and the session. Refresh keeps
 * a copy of each screen, even while the terminal is suspended or too small, so that RedrawAll can
 * restore the picture without asking the program.
 */
#include "base/platform/real/terminal_display.h"

namespace kelvor {
namespace {

RenderStyle StyleOf(const TerminalCaps& caps) {
  RenderStyle s;
  s.colour = caps.colour;
  s.linuxConsole = caps.linuxConsole;
  s.brightBackground = !caps.linuxConsole;
  s.eraseFillsBackground = caps.eraseFillsBackground;
  return s;
}

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalSession& session)
    : session_(session), renderer_(StyleOf(session.caps())) {
  RedrawAll();
}

void TerminalDisplay::Service() {
  if (session_.TakeRedraw()) RedrawAll();
}

void TerminalDisplay::RedrawAll() {
  if (session_.suspended()) return;
  renderer_.Invalidate();
  TerminalSize size = session_.Size();
  // A size of 0 counts as unknown and is taken as large enough.
  tooSmall_ = size.rows > 0 && size.cols > 0 && (size.rows < kRows || size.cols < kCols);
  if (tooSmall_) {
    std::string notice = "KELVOR needs 80 x 25; this terminal is " + std::to_string(size.cols) +
                         " x " + std::to_string(size.rows) + ".";
    // At 40 x 20 the full notice has 47 characters, so the short one is used.
    if (notice.size() > size_t(size.cols)) notice = "80 x 25!";
    std::string out = "\x1b[0m\x1b[2J\x1b[H\x1b[?25l" + notice.substr(0, size_t(size.cols));
    // What the keyboard still does here (TerminalKeyboard): the way out.
    if (size.rows > 1) out += "\r\n" + std::string(kLeaveNotice).substr(0, size_t(size.cols));
    session_.Write(out);
    return;
  }
  if (haveLast_) {
    out_.clear();
    renderer_.Render(last_, out_);
    session_.Write(out_);
  }
}

void TerminalDisplay::Refresh(const TextScreen& screen) {
  // Stored before Service, so a pending redraw already shows the new screen.
  last_ = screen;
  haveLast_ = true;
  Service();
  if (tooSmall_ || session_.suspended()) return;
  out_.clear();
  renderer_.Render(screen, out_);
  if (!out_.empty()) session_.Write(out_);
}

void TerminalDisplay::Suspend() { session_.Suspend(); }

void TerminalDisplay::Resume() {
  // The session must resume first, because RedrawAll returns at once while it is suspended.
  session_.Resume();
  RedrawAll();
}

}  // namespace kelvor
