#include "base/platform/real/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/platform/real/cpu_resume_latency.h"

namespace kelvor {
namespace {

// What a signal handler needs to give the terminal back. Signal handlers
// can reach nothing but static storage, so this one record lives here; it
// is written only while no handler is installed or with the signals that
// read it blocked.
struct RestoreState {
  termios original{};
  termios raw{};
  char setup[64] = {};
  size_t setupLength = 0;
  char restore[96] = {};
  size_t restoreLength = 0;
  int wakeRead = -1, wakeWrite = -1;
  volatile sig_atomic_t open = 0;      // a session exists
  volatile sig_atomic_t taken = 0;     // the terminal is in the program's modes
  volatile sig_atomic_t lent = 0;      // handed to the shell on purpose
  volatile sig_atomic_t redraw = 0;
};
RestoreState shared;

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT,
                                 SIGBUS,  SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction savedActions[NSIG];

void WriteAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(TerminalSession::kOutputFd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd fd{TerminalSession::kOutputFd, POLLOUT, 0};
        poll(&fd, 1, 100);
        continue;
      }
      return;  // the terminal is gone; nothing more can be shown
    }
    p += w;
    n -= size_t(w);
  }
}

// Async-signal-safe: write(2) of a prepared sequence and tcsetattr.
void GiveBack() {
  if (!shared.taken) return;
  shared.taken = 0;
  WriteAll(shared.restore, shared.restoreLength);
  tcsetattr(TerminalSession::kInputFd, TCSANOW, &shared.original);
  // Key reports still on their way (releases, protocol replies) must not
  // reach the next program.
  tcflush(TerminalSession::kInputFd, TCIFLUSH);
}

void TakeAgain() {
  if (shared.taken) return;
  tcsetattr(TerminalSession::kInputFd, TCSANOW, &shared.raw);
  WriteAll(shared.setup, shared.setupLength);
  shared.taken = 1;
}

void Wake() {
  shared.redraw = 1;
  if (shared.wakeWrite >= 0) {
    char c = 'w';
    ssize_t r = write(shared.wakeWrite, &c, 1);
    (void)r;  // a full pipe already wakes the reader
  }
}

void OnFatalSignal(int sig) {
  int saved = errno;
  GiveBack();
  // A CPU's setting would otherwise outlive the program (keying_cpu.h).
  PutBackCpuResumeLatencyAtSignal();
  // The handler was reset on entry (SA_RESETHAND): the signal now does what
  // it would have done without the program's handler.
  raise(sig);
  errno = saved;
}

void OnWinch(int) {
  int saved = errno;
  Wake();
  errno = saved;
}

void OnStop(int) {
  int saved = errno;
  GiveBack();
  // Stop for real; SIGCONT brings the program back here.
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  errno = saved;
}

void OnContinue(int) {
  int saved = errno;
  // Back in the foreground: take the terminal again, unless the program
  // had lent it to the shell.
  if (shared.open && !shared.lent) TakeAgain();
  Wake();
  errno = saved;
}

void RestoreAtExit() { GiveBack(); }

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigfillset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, &savedActions[sig]);
}

void Append(char* buf, size_t cap, size_t& len, std::string_view s) {
  if (len + s.size() > cap) return;
  std::memcpy(buf + len, s.data(), s.size());
  len += s.size();
}

// Blocks the signals whose handlers read the restore record while it is
// changed.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The program's modes: no echo, no line editing, no signals from keys (Ctrl+C
// and Ctrl+Z are keys like others), no output processing; reads return at
// once with what is there.
termios RawOf(const termios& t) {
  termios r = t;
  r.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  r.c_oflag &= ~tcflag_t(OPOST);
  r.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  r.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  r.c_cflag |= CS8;
  r.c_cc[VMIN] = 0;
  r.c_cc[VTIME] = 0;
  return r;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(const TerminalCaps& caps, std::string& why) {
  if (shared.open) {
    why = "the terminal is already in use by this program";
    return nullptr;
  }
  termios original{};
  if (tcgetattr(kInputFd, &original) != 0) {
    why = "standard input is not a terminal";
    return nullptr;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    why = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }

  std::unique_ptr<TerminalSession> s(new TerminalSession(caps));
  {
    SignalBlock block;
    shared.original = original;
    shared.raw = RawOf(original);
    shared.setupLength = 0;
    // Alternate screen, cursor hidden, no automatic wrap at the margin.
    Append(shared.setup, sizeof shared.setup, shared.setupLength, "\x1b[?1049h\x1b[?25l\x1b[?7l");
    shared.restoreLength = 0;
    // CAN first: a signal may have cut a sequence short in the middle.
    Append(shared.restore, sizeof shared.restore, shared.restoreLength, "\x18");
    Append(shared.restore, sizeof shared.restore, shared.restoreLength,
           caps.linuxConsole ? "\x1b[0m\x1b[?0c" : "\x1b[0m\x1b[0 q");
    Append(shared.restore, sizeof shared.restore, shared.restoreLength, "\x1b[?7h\x1b[?25h\x1b[?1049l");
    // The console has no alternate screen: clear what the program showed.
    if (caps.linuxConsole) Append(shared.restore, sizeof shared.restore, shared.restoreLength, "\x1b[H\x1b[2J");
    shared.wakeRead = pipeFds[0];
    shared.wakeWrite = pipeFds[1];
    shared.redraw = 0;
    shared.lent = 0;
    shared.open = 1;
    static bool atExitDone = false;
    if (!atExitDone) {
      std::atexit(RestoreAtExit);
      atExitDone = true;
    }
    for (int sig : kFatalSignals) Install(sig, OnFatalSignal, SA_RESETHAND);
    Install(SIGWINCH, OnWinch, SA_RESTART);
    Install(SIGTSTP, OnStop, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    TakeAgain();
  }
  if (!caps.linuxConsole) s->DetectKitty();
  return s;
}

TerminalSession::~TerminalSession() {
  SignalBlock block;
  GiveBack();
  for (int sig : kFatalSignals) sigaction(sig, &savedActions[sig], nullptr);
  for (int sig : kOtherSignals) sigaction(sig, &savedActions[sig], nullptr);
  close(shared.wakeRead);
  close(shared.wakeWrite);
  shared.wakeRead = shared.wakeWrite = -1;
  shared.open = 0;
}

void TerminalSession::DetectKitty() {
  // Ask for the protocol's flags, then for the device attributes that every
  // terminal answers: a flags reply before the attributes means support.
  Write("\x1b[?u\x1b[c");
  std::string got;
  double deadline = Now() + 0.5;
  bool flagsReply = false, attributes = false;
  size_t scanned = 0;
  while (!attributes) {
    double left = deadline - Now();
    if (left <= 0) break;
    pollfd fd{kInputFd, POLLIN, 0};
    if (poll(&fd, 1, int(left * 1000) + 1) <= 0) continue;
    char buf[256];
    ssize_t n = read(kInputFd, buf, sizeof buf);
    if (n <= 0) continue;
    got.append(buf, size_t(n));
    // Take the replies out; whatever else came was typed.
    for (;;) {
      size_t at = got.find("\x1b[?", scanned);
      if (at == std::string::npos) break;
      size_t end = at + 3;
      while (end < got.size() && ((got[end] >= '0' && got[end] <= '9') || got[end] == ';')) ++end;
      if (end >= got.size()) break;  // the rest has not come yet
      if (got[end] == 'u' && !attributes) flagsReply = true;
      if (got[end] == 'c') attributes = true;
      if (got[end] == 'u' || got[end] == 'c') {
        got.erase(at, end + 1 - at);
      } else {
        scanned = at + 1;
      }
    }
  }
  earlyInput_ += got;
  if (flagsReply) {
    kitty_ = true;
    // Flags 1 + 2 + 4 + 8 + 16: unambiguous codes, press and release
    // events, shifted keys, every key (the modifier keys too) as an escape
    // sequence, and the text a key types. Pushed on the alternate screen's
    // stack and popped before leaving it.
    SignalBlock block;
    Append(shared.setup, sizeof shared.setup, shared.setupLength, "\x1b[>31u");
    char restore[sizeof shared.restore];
    size_t length = 0;
    Append(restore, sizeof restore, length, "\x18\x1b[<u");
    Append(restore, sizeof restore, length, std::string_view(shared.restore + 1, shared.restoreLength - 1));
    std::memcpy(shared.restore, restore, length);
    shared.restoreLength = length;
    Write("\x1b[>31u");
  }
}

std::string TerminalSession::TakeEarlyInput() {
  std::string s;
  s.swap(earlyInput_);
  return s;
}

void TerminalSession::Write(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

TerminalSize TerminalSession::Size() const {
  winsize ws{};
  if (ioctl(kOutputFd, TIOCGWINSZ, &ws) != 0) return {};
  return TerminalSize{ws.ws_row, ws.ws_col};
}

void TerminalSession::Suspend() {
  if (suspended_) return;
  SignalBlock block;
  shared.lent = 1;
  GiveBack();
  suspended_ = true;
}

void TerminalSession::Resume() {
  if (!suspended_) return;
  SignalBlock block;
  shared.lent = 0;
  TakeAgain();
  suspended_ = false;
}

int TerminalSession::wakeFd() const { return shared.wakeRead; }

bool TerminalSession::TakeRedraw() {
  char buf[64];
  while (read(shared.wakeRead, buf, sizeof buf) > 0) {
  }
  if (!shared.redraw) return false;
  shared.redraw = 0;
  return true;
}

}  // namespace kelvor
