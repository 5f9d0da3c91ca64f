#include "base/platform/real/terminal_keyboard.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "base/platform/real/precise_sleep.h"

namespace kelvor {
namespace {

// The Linux console's shift state (TIOCLINUX subcode 6) as modifier bits;
// -1 where the terminal is no virtual console of ours.
int ConsoleModifiers() {
  char state = 6;
  if (ioctl(TerminalSession::kInputFd, TIOCLINUX, &state) != 0) return -1;
  auto s = uint8_t(state);
  int bits = 0;
  if (s & 0x01) bits |= mod::kShift;
  if (s & (0x02 | 0x08)) bits |= mod::kAlt;  // AltGr is the right Alt here
  if (s & 0x04) bits |= mod::kCtrl;
  return bits;
}

// How often the console's shift state is looked at while waiting: it sends
// nothing when Ctrl or Alt alone is pressed.
constexpr double kConsolePoll = 0.05;

// Ctrl+C as the raw terminal sends it: a key, not a signal.
constexpr uint8_t kCtrlC = 3;

}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalSession& session, TerminalDisplay& display,
                                   EventSources& events)
    : session_(session), display_(display), events_(events) {
  DecoderOptions options;
  options.shiftedFKeysAsF11 = session.caps().shiftedFKeysAsF11;
  consoleShift_ = !session.kitty() && ConsoleModifiers() >= 0;
  if (consoleShift_) options.heldModifiers = ConsoleModifiers;
  decoder_ = KeyDecoder(std::move(options));
  decoder_.SetKittyProtocol(session.kitty());
  decoder_.Feed(session.TakeEarlyInput(), MonotonicSeconds());
}

ShiftState TerminalKeyboard::ConsoleShift() const {
  int bits = ConsoleModifiers();
  if (bits < 0) return {};
  return ShiftState{(bits & mod::kCtrl) != 0, (bits & mod::kAlt) != 0};
}

void TerminalKeyboard::Pump() {
  display_.Service();
  char buf[4096];
  for (;;) {
    ssize_t n = read(TerminalSession::kInputFd, buf, sizeof buf);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, size_t(n)), MonotonicSeconds());
      if (size_t(n) < sizeof buf) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) raise(SIGHUP);  // the terminal is gone
    break;
  }
  decoder_.Expire(MonotonicSeconds());
  while (auto e = decoder_.Next()) {
    // Nothing can be seen on a terminal too small for the program, so no
    // question can be asked: F10 and Ctrl-C leave at once, whatever waits.
    if (display_.TooSmall() && e->kind == KeyEvent::kKey &&
        (e->key == FKey(10) || e->key == Key::Char(kCtrlC))) {
      leave_ = true;
      continue;
    }
    queue_.push_back(*e);
  }
}

bool TerminalKeyboard::TakeLeave() {
  Pump();
  const bool leave = leave_;
  leave_ = false;
  return leave;
}

int TerminalKeyboard::BusyFd() { return TerminalSession::kInputFd; }

bool TerminalKeyboard::TakeInterrupt() {
  Pump();
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->kind != KeyEvent::kKey || it->key != Key::Char(kCtrlC)) continue;
    queue_.erase(it);
    return true;
  }
  return leave_;  // Ctrl-C on a terminal too small: the program leaves next
}

void TerminalKeyboard::ApplyLeadingShifts() {
  while (!queue_.empty() && queue_.front().kind == KeyEvent::kShift) {
    shift_ = queue_.front().shift;
    queue_.pop_front();
  }
}

std::optional<Key> TerminalKeyboard::Read() {
  Pump();
  ApplyLeadingShifts();
  if (queue_.empty()) return std::nullopt;
  Key k = queue_.front().key;
  queue_.pop_front();
  return k;
}

bool TerminalKeyboard::KeyWaiting() {
  Pump();
  ApplyLeadingShifts();
  return !queue_.empty();
}

ShiftState TerminalKeyboard::Shift() {
  if (consoleShift_) {
    lastConsole_ = ConsoleShift();
    return lastConsole_;
  }
  Pump();
  ApplyLeadingShifts();
  return shift_;
}

void TerminalKeyboard::Wait(double seconds) {
  double end = MonotonicSeconds() + std::max(0.0, seconds);
  for (;;) {
    Pump();
    if (!queue_.empty() || leave_) return;
    if (consoleShift_ && ConsoleShift() != lastConsole_) return;
    double now = MonotonicSeconds();
    if (now >= end) return;
    double until = end;
    double deadline = decoder_.Deadline();
    if (deadline >= 0) until = std::min(until, deadline);
    if (consoleShift_) until = std::min(until, now + kConsolePoll);
    std::vector<pollfd> fds = {{TerminalSession::kInputFd, POLLIN, 0},
                               {session_.wakeFd(), POLLIN, 0}};
    events_.AppendPollFds(fds);
    int ms = int(std::ceil((until - now) * 1000.0));
    int r = poll(fds.data(), fds.size(), std::max(ms, 0));
    if (r < 0 && errno != EINTR) return;
    if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
      // The terminal is gone. A hung-up terminal also reports input, which
      // then reads as nothing: keys still on their way are taken first.
      Pump();
      if (!queue_.empty()) return;
      raise(SIGHUP);
    }
    if (r > 0 && (fds[1].revents & POLLIN)) {
      display_.Service();
      return;
    }
    if (r > 0 && fds.size() > 2) {
      events_.Noticed(fds, 2);
      if (events_.HasNews()) return;
    }
  }
}

}  // namespace kelvor
