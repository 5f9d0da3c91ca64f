#include "platform/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kelvor::test {
namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

bool PtyAvailable() {
  int fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

PtyProgram::PtyProgram(const std::string& binary, const std::string& dir, const std::string& term,
                       Answer answer)
    : answer_(answer) {
  std::string termVar = "TERM=" + term, home = "HOME=" + dir;
  Start([&] {
    if (chdir(dir.c_str()) != 0) return 126;
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    char* envp[] = {termVar.data(), home.data(), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    execve(binary.c_str(), argv, envp);
    return 127;
  });
}

PtyProgram::PtyProgram(const std::function<int()>& body, const std::string& term, Answer answer)
    : answer_(answer) {
  Start([&] {
    setenv("TERM", term.c_str(), 1);
    unsetenv("NO_COLOR");
    return body();
  });
}

void PtyProgram::Start(const std::function<int()>& run) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  std::string slaveName = ptsname(master_);
  slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  winsize ws{25, 80, 0, 0};
  ioctl(master_, TIOCSWINSZ, &ws);

  int pidPipe[2];
  if (pipe(pidPipe) != 0) throw std::runtime_error("no pipe");
  // A session of its own with the pty as its terminal; in it a small job
  // controller (what a shell is to the program) and the program in its own
  // foreground process group, so it can be stopped like under a shell.
  leader_ = fork();
  if (leader_ == 0) {
    setsid();
    int fd = open(slaveName.c_str(), O_RDWR);
    ioctl(fd, TIOCSCTTY, 0);
    pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(fd, getpid());
      signal(SIGTTOU, SIG_DFL);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
      _exit(run());
    }
    setpgid(child, child);
    if (write(pidPipe[1], &child, sizeof child) != sizeof child) _exit(125);
    int status = 0;
    while (waitpid(child, &status, 0) != child) {
    }
    // End the way the program ended, so the test sees its status.
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 124);
  }
  close(pidPipe[1]);
  if (read(pidPipe[0], &pid, sizeof pid) != sizeof pid) pid = -1;
  close(pidPipe[0]);
}

PtyProgram::~PtyProgram() {
  if (!exited_ && leader_ > 0) {
    if (pid > 0) kill(pid, SIGKILL);
    kill(leader_, SIGKILL);
    waitpid(leader_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

void PtyProgram::Pump(double seconds) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, int(seconds * 1000)) <= 0) return;
  char buf[8192];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return;
  output.append(buf, size_t(n));
  vt.Feed(std::string_view(buf, size_t(n)));
  // Answer the device-attributes query as a terminal would; a kitty
  // terminal answers the flags query before it.
  size_t q = output.find("\x1b[c", answered_);
  if (q != std::string::npos) {
    answered_ = q + 3;
    bool askedFlags = output.rfind("\x1b[?u", q) != std::string::npos;
    std::string reply;
    if (answer_ == Answer::kKitty && askedFlags) reply += "\x1b[?0u";
    reply += "\x1b[?62;22c";
    Type(reply);
  }
}

bool PtyProgram::WaitFor(const std::function<bool(const VirtualTerminal&)>& check, double seconds) {
  double end = Now() + seconds;
  while (!check(vt)) {
    if (Now() > end) return false;
    Pump(0.05);
  }
  return true;
}

bool PtyProgram::WaitForText(int row, const std::string& text, double seconds) {
  return WaitFor([&](const VirtualTerminal& t) { return t.RowText(row).find(text) != std::string::npos; },
                 seconds);
}

void PtyProgram::Type(const std::string& bytes) {
  if (write(master_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write to pty");
}

void PtyProgram::Resize(int rows, int cols) {
  winsize ws{uint16_t(rows), uint16_t(cols), 0, 0};
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

void PtyProgram::Signal(int sig) { kill(pid, sig); }

int PtyProgram::WaitExit(double seconds) {
  double end = Now() + seconds;
  for (;;) {
    int status = 0;
    if (waitpid(leader_, &status, WNOHANG) == leader_) {
      exited_ = true;
      // The last bytes, however many reads they take.
      for (size_t had = size_t(-1); had != output.size();) {
        had = output.size();
        Pump(0.05);
      }
      return status;
    }
    if (Now() > end) return -1;
    Pump(0.02);
  }
}

bool PtyProgram::WaitStopped(double seconds) {
  double end = Now() + seconds;
  std::string statPath = "/proc/" + std::to_string(pid) + "/stat";
  for (;;) {
    std::ifstream in(statPath);
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T') {
      Pump(0.05);
      return true;
    }
    if (Now() > end) return false;
    Pump(0.02);
  }
}

bool PtyProgram::Cooked() const {
  termios t{};
  if (tcgetattr(slave_, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) && (t.c_oflag & OPOST);
}

}  // namespace kelvor::test
