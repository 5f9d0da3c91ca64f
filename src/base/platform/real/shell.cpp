// The user's command interpreter on the terminal in its normal mode. While
// it runs, keyboard signals belong to it: this process ignores them, and
// takes the terminal back afterwards even from a shell that left its own
// process group in the foreground.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/platform/real/child_process.h"
#include "base/platform/real/device_factory.h"

namespace kelvor {

namespace {

std::string ShellProgram() {
  const char* sh = std::getenv("SHELL");
  if (sh && *sh && access(sh, X_OK) == 0) return sh;
  return "/bin/sh";
}

void Say(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n > 0) done += size_t(n);
    else if (!(n < 0 && errno == EINTR)) break;
  }
}

void TakeTerminalBack() {
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

class ProcessShell : public Shell {
 public:
  explicit ProcessShell(Display& display) : display_(display) {}

  void Run() override {
    struct sigaction ignore {}, oldInt {}, oldQuit {}, oldTstp {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    sigaction(SIGTSTP, &ignore, &oldTstp);

    display_.Suspend();
    // The normal screen does not show the program's cells: clear it and say
    // the way back at the top left, as on the program's own screen. The
    // shell's prompt follows on the next line.
    Say("\x1b[0m\x1b[H\x1b[2JType EXIT to return to KELVOR.\r\n");
    const std::string program = ShellProgram();
    pid_t pid = StartChild({program}, ChildIo{});
    if (pid < 0) {
      Say("Cannot start " + program + ": " + std::strerror(errno) + "\r\n");
      sleep(2);
    } else {
      int st = 0;
      while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
    }
    TakeTerminalBack();
    display_.Resume();

    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    sigaction(SIGTSTP, &oldTstp, nullptr);
  }

 private:
  Display& display_;
};

}  // namespace

std::unique_ptr<Shell> MakeShell(Display& display) { return std::make_unique<ProcessShell>(display); }

}  // namespace kelvor
