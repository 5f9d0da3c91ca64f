// The real program on a pseudo-terminal, the test playing the terminal:
// the kitty protocol is asked for and given back, Ctrl and Alt move the
// key bar, and every way of ending gives the terminal back whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "base/platform/real/real_platform.h"
#include "platform/pty_program.h"
#include "support/harness.h"
#include "support/run_command.h"

namespace kelvor {
namespace {

using test::PtyProgram;
using test::VirtualTerminal;

// The start-up up to the logging screen, answering every prompt.
void AnswerSetup(PtyProgram& p, bool kittyKeys) {
  ASSERT_TRUE(p.WaitForText(17, "Press any key")) << p.vt.RowText(17);
  p.Type(kittyKeys ? "\x1b[32;;32u\x1b[32;1:3u" : " ");
  const char* prompts[] = {"Enter contest name: ", "Enter hours from UTC: ", "Enter station grid: ",
                           "Enter station state: ", "Enter station call: "};
  const char* answers[] = {"TEST", "0", "FN20", "NC", "W4ABC"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(p.WaitForText(25, prompts[i])) << p.vt.RowText(25);
    std::string keys;
    for (const char* a = answers[i]; *a; ++a) {
      if (kittyKeys) {
        int lower = (*a >= 'A' && *a <= 'Z') ? *a + 32 : *a;
        keys += "\x1b[" + std::to_string(lower) + (lower != *a ? ":" + std::to_string(*a) + ";2;" : ";;") +
                std::to_string(int(*a)) + "u";
      } else {
        keys += *a;
      }
    }
    p.Type(keys + (kittyKeys ? "\x1b[13u\x1b[13;1:3u" : "\r"));
  }
  ASSERT_TRUE(p.WaitForText(24, "4Find")) << p.vt.RowText(24);
}

// The terminal as it was before the program: normal screen, visible
// cursor of the default shape, wrapping on, no kitty flags left, cooked.
void ExpectGivenBack(const PtyProgram& p) {
  EXPECT_FALSE(p.vt.altScreen);
  EXPECT_TRUE(p.vt.cursorVisible);
  EXPECT_EQ(p.vt.cursorShape, 0);
  EXPECT_TRUE(p.vt.autowrap);
  EXPECT_TRUE(p.vt.kittyStack.empty());
  EXPECT_TRUE(p.Cooked());
}

TEST(TerminalSession, KittyTerminalReportsCtrlAndAlt) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  test::TempDir dir;
  PtyProgram p(KELVOR_BINARY, dir.path().string(), "xterm-kitty", PtyProgram::Answer::kKitty);
  AnswerSetup(p, true);
  ASSERT_FALSE(HasFatalFailure());
  // Pushed after entering the alternate screen, so it lands on its stack.
  ASSERT_EQ(p.vt.kittyStack.size(), 1u);
  EXPECT_EQ(p.vt.kittyStack[0], 31);
  EXPECT_TRUE(p.vt.altScreen);

  p.Type("\x1b[57443;3u");  // left Alt down
  EXPECT_TRUE(p.WaitForText(24, "4Disk")) << p.vt.RowText(24);
  p.Type("\x1b[57443;1:3u");  // and up
  EXPECT_TRUE(p.WaitForText(24, "4Find")) << p.vt.RowText(24);
  p.Type("\x1b[57448;5u");  // right Ctrl down: the message bar
  EXPECT_TRUE(p.WaitFor([](const VirtualTerminal& t) { return t.RowText(24).find("Find") == std::string::npos; }))
      << p.vt.RowText(24);
  p.Type("\x1b[57448;1:3u");
  EXPECT_TRUE(p.WaitForText(24, "4Find")) << p.vt.RowText(24);

  p.Type("\x1b[21~\x1b[21;1:3~");  // F10
  ASSERT_TRUE(p.WaitForText(25, "Exit to DOS (Y or N)?")) << p.vt.RowText(25);
  p.Type("\x1b[121;;121u");
  int status = p.WaitExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectGivenBack(p);
  // The flags are popped while still on the alternate screen.
  auto pop = std::find(p.vt.modes.begin(), p.vt.modes.end(), "<u");
  auto leave = std::find(p.vt.modes.begin(), p.vt.modes.end(), "?1049l");
  EXPECT_TRUE(pop < leave);
}

TEST(TerminalSession, LegacyTerminalGetsNoProtocol) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  test::TempDir dir;
  PtyProgram p(KELVOR_BINARY, dir.path().string(), "xterm-256color", PtyProgram::Answer::kLegacy);
  AnswerSetup(p, false);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(p.vt.kittyStack.empty());
  EXPECT_EQ(p.vt.kittyQueries, 1);
  p.Type("\x1bOP");  // F1: the help window of the band field
  ASSERT_TRUE(p.WaitForText(7, "Type the band code")) << p.vt.RowText(7);
  p.Type("\x1b");  // a lone Esc, taken as Esc after its timeout, closes it
  ASSERT_TRUE(p.WaitForText(7, "432 mhz")) << p.vt.RowText(7);
  p.Type("\x1b[21~");
  ASSERT_TRUE(p.WaitForText(25, "Exit to DOS (Y or N)?"));
  p.Type("y");
  int status = p.WaitExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectGivenBack(p);
}

struct SignalCase {
  int sig;
  bool kitty;
};
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << "SIG" << sigabbrev_np(c.sig) << (c.kitty ? " on kitty" : "");
}

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndedBySignal, TerminalIsGivenBack) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  test::TempDir dir;
  PtyProgram p(KELVOR_BINARY, dir.path().string(), GetParam().kitty ? "xterm-kitty" : "xterm-256color",
               GetParam().kitty ? PtyProgram::Answer::kKitty : PtyProgram::Answer::kLegacy);
  ASSERT_TRUE(p.WaitForText(17, "Press any key"));
  p.Signal(GetParam().sig);
  int status = p.WaitExit();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().sig) << "ended by its own signal";
  ExpectGivenBack(p);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGHUP, false},
                                           SignalCase{SIGINT, false}, SignalCase{SIGSEGV, false},
                                           SignalCase{SIGABRT, false}, SignalCase{SIGTERM, true},
                                           SignalCase{SIGSEGV, true}),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param.sig)) + (info.param.kitty ? "Kitty" : "");
                         });

// A terminal that hangs up without a SIGHUP reaching the program (its
// session leader ignores hang-ups and stays): the program must notice and
// end, not spin on a terminal that reads as empty for ever.
TEST(TerminalSession, HungUpTerminalEndsTheProgramWithoutSighup) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  test::TempDir dir;
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slaveName = ptsname(master);
  winsize ws{25, 80, 0, 0};
  ioctl(master, TIOCSWINSZ, &ws);
  int pidPipe[2];
  ASSERT_EQ(pipe(pidPipe), 0);
  pid_t leader = fork();
  if (leader == 0) {
    close(master);
    setsid();
    int fd = open(slaveName.c_str(), O_RDWR);
    ioctl(fd, TIOCSCTTY, 0);
    signal(SIGHUP, SIG_IGN);
    pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(fd, getpid());
      signal(SIGTTOU, SIG_DFL);
      signal(SIGHUP, SIG_DFL);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      char* argv[] = {const_cast<char*>(KELVOR_BINARY), nullptr};
      char* envp[] = {const_cast<char*>("TERM=xterm"), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
      execve(KELVOR_BINARY, argv, envp);
      _exit(127);
    }
    if (write(pidPipe[1], &child, sizeof child) != sizeof child) _exit(125);
    int status = 0;
    while (waitpid(child, &status, 0) != child) {
    }
    _exit(WIFSIGNALED(status) ? 100 + WTERMSIG(status) : WEXITSTATUS(status));
  }
  close(pidPipe[1]);
  pid_t program = -1;
  ASSERT_EQ(read(pidPipe[0], &program, sizeof program), ssize_t(sizeof program));
  close(pidPipe[0]);
  // However the test ends, neither the program nor its leader outlives it.
  bool reaped = false;
  struct Reaper {
    std::function<void()> run;
    ~Reaper() { run(); }
  } reaper{[&] {
    if (master >= 0) close(master);
    if (reaped) return;
    if (program > 0) kill(program, SIGKILL);
    kill(leader, SIGKILL);
    waitpid(leader, nullptr, 0);
  }};

  std::string out;
  for (int i = 0; i < 100 && out.find("Press any key") == std::string::npos; ++i) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char buf[4096];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, size_t(n));
    if (out.find("\x1b[c") != std::string::npos && out.find("ANSWERED") == std::string::npos) {
      ASSERT_EQ(write(master, "\x1b[?62;22c", 9), 9);
      out += "ANSWERED";
    }
  }
  ASSERT_NE(out.find("Press any key"), std::string::npos);
  close(master);  // the terminal goes away
  master = -1;

  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 200 && ended == 0; ++i) {  // 20 s: a loaded machine is slow, not wrong
    ended = waitpid(leader, &status, WNOHANG);
    if (ended == 0) usleep(100000);
  }
  if (ended == 0) FAIL() << "the program ran on after its terminal had gone";
  reaped = true;
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 100 + SIGHUP) << "ended as by a hang-up";
}

TEST(TerminalSession, SmallTerminalShowsNoticeThenRedraws) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  test::TempDir dir;
  PtyProgram p(KELVOR_BINARY, dir.path().string(), "xterm-256color", PtyProgram::Answer::kLegacy);
  ASSERT_TRUE(p.WaitForText(17, "Press any key"));
  p.Resize(20, 70);
  ASSERT_TRUE(p.WaitForText(1, "needs 80 x 25")) << p.vt.RowText(1);
  EXPECT_EQ(p.vt.RowText(17).find("Press any key"), std::string::npos) << "the screen was cleared";
  p.Resize(25, 80);
  EXPECT_TRUE(p.WaitForText(17, "Press any key")) << "redrawn from the buffer";
  EXPECT_TRUE(p.WaitForText(2, "\u2554\u2550\u2550"));  // the frame's corner
}

// Nothing of the program shows on a terminal too small for it, so the
// notice names the way out, and F10 or Ctrl-C ends the program in order
// from wherever it waits: at the credits box, in a half-typed entry.
TEST(TerminalSession, SmallTerminalIsLeftWithF10OrCtrlC) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  const struct {
    const char* name;
    const char* key;
    bool inTheForm;
  } cases[] = {{"F10 at the credits box", "\x1b[21~", false},
               {"Ctrl-C in the call field", "\x03", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    PtyProgram p(KELVOR_BINARY, dir.path().string(), "xterm-256color", PtyProgram::Answer::kLegacy);
    if (c.inTheForm) {
      AnswerSetup(p, false);
      p.Type("B\r\rK1AB");
      ASSERT_TRUE(p.WaitForText(20, "K1AB")) << p.vt.RowText(20);
    } else {
      ASSERT_TRUE(p.WaitForText(17, "Press any key"));
    }
    p.Resize(20, 70);
    ASSERT_TRUE(p.WaitForText(1, "needs 80 x 25")) << p.vt.RowText(1);
    EXPECT_TRUE(p.WaitForText(2, "F10 or Ctrl-C leaves KELVOR.")) << p.vt.RowText(2);
    p.Type(c.key);
    const int status = p.WaitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "as F10 and Y leave";
    ExpectGivenBack(p);
    EXPECT_EQ(std::filesystem::exists(dir / "TEST.DT2"), c.inTheForm);
  }
}

TEST(TerminalSession, StopAndContinue) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  test::TempDir dir;
  PtyProgram p(KELVOR_BINARY, dir.path().string(), "xterm-kitty", PtyProgram::Answer::kKitty);
  ASSERT_TRUE(p.WaitForText(17, "Press any key"));
  p.Signal(SIGTSTP);
  ASSERT_TRUE(p.WaitStopped());
  ExpectGivenBack(p);
  p.Signal(SIGCONT);
  ASSERT_TRUE(p.WaitFor([](const VirtualTerminal& t) { return t.altScreen; }));
  EXPECT_TRUE(p.WaitForText(17, "Press any key"));
  EXPECT_EQ(p.vt.kittyStack.size(), 1u) << "flags pushed again, once";
  p.Signal(SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(p.WaitExit()));
  ExpectGivenBack(p);
}

// The real platform in a child process: a screen, a key, the terminal lent
// to a "shell" that reads one line in cooked mode, then taken back.
int LendToShell() {
  std::string why;
  auto platform = MakeRealPlatform(RealOptions{}, why);
  if (!platform) return 3;
  Devices d = platform->devices();
  auto waitKey = [&d](uint8_t want) {
    for (;;) {
      auto k = d.keyboard->Read();
      if (k && *k == Key::Char(want)) return;
      d.keyboard->Wait(1.0);
    }
  };
  TextScreen s;
  s.Write(1, 1, "BEFORE", 0x1E);
  d.display->Refresh(s);
  waitKey('a');
  d.display->Suspend();
  const char shell[] = "IN SHELL\r\n";
  if (write(1, shell, sizeof shell - 1) < 0) return 4;
  char line[64];
  ssize_t n = read(0, line, sizeof line);  // cooked: returns with the line
  if (n <= 0 || line[n - 1] != '\n') return 5;
  d.display->Resume();
  s.Write(2, 1, "AFTER", 0x1E);
  d.display->Refresh(s);
  waitKey('q');
  return 0;
}

TEST(TerminalSession, SuspendLendsTheTerminalAndResumeRedraws) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  PtyProgram p(LendToShell, "xterm-kitty", PtyProgram::Answer::kKitty);
  ASSERT_TRUE(p.WaitForText(1, "BEFORE"));
  EXPECT_EQ(p.vt.kittyStack.size(), 1u);
  p.Type("\x1b[97;;97u");
  ASSERT_TRUE(p.WaitFor([&](const VirtualTerminal&) { return p.output.find("IN SHELL") != std::string::npos; }));
  ExpectGivenBack(p);
  p.Type("exit\n");
  ASSERT_TRUE(p.WaitForText(2, "AFTER"));
  EXPECT_TRUE(p.vt.altScreen);
  EXPECT_EQ(p.vt.kittyStack.size(), 1u);
  EXPECT_NE(p.vt.RowText(1).find("BEFORE"), std::string::npos);
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(p.vt.RowText(r).find("IN SHELL"), std::string::npos) << "a full redraw clears row " << r;
  p.Type("q");
  int status = p.WaitExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectGivenBack(p);
}

// The real keyboard's wait wakes for an outside source's news: a wait of
// a minute ends as soon as another thread writes to the source's pipe.
int WaitForNews() {
  std::string why;
  auto platform = MakeRealPlatform(RealOptions{}, why);
  if (!platform) return 3;
  Devices d = platform->devices();
  int fds[2];
  if (pipe(fds) != 0) return 4;
  bool heard = false;
  d.events->Add(fds[0], [&] {
    char c;
    heard = read(fds[0], &c, 1) == 1;
  });
  std::thread radio([&] {
    usleep(100 * 1000);
    if (write(fds[1], "!", 1) != 1) _exit(5);
  });
  d.keyboard->Wait(60.0);
  radio.join();
  if (d.events->Dispatch() != 1 || !heard) return 6;
  return 0;
}

TEST(TerminalSession, WaitWakesForAnOutsideSource) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  PtyProgram p(WaitForNews, "xterm-256color", PtyProgram::Answer::kLegacy);
  int status = p.WaitExit(20);
  ASSERT_TRUE(WIFEXITED(status)) << "still waiting: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalSession, NoTerminalIsRefusedInOneLine) {
  if (!test::PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  test::TempDir dir;
  std::string command = "cd '" + dir.path().string() + "' && TERM=xterm '" KELVOR_BINARY "' </dev/null 2>&1";
  std::string out;
  const int status = test::RunCommand(command, out);
  EXPECT_GT(status, 0) << "exits by itself, with a failure";
  EXPECT_NE(out.find("needs an 80 x 25 terminal"), std::string::npos) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;

  PtyProgram dumb(KELVOR_BINARY, dir.path().string(), "dumb", PtyProgram::Answer::kLegacy);
  int dumbStatus = dumb.WaitExit();
  EXPECT_TRUE(WIFEXITED(dumbStatus) && WEXITSTATUS(dumbStatus) != 0) << dumbStatus;
  EXPECT_NE(dumb.output.find("needs an 80 x 25 terminal"), std::string::npos) << dumb.output;
  EXPECT_FALSE(dumb.vt.altScreen);
}

}  // namespace
}  // namespace kelvor
