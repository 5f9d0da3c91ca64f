// A second real process for tests of what two processes do to one file.
// The child runs `work` and then waits to be killed; the two talk through
// pipes. The child never returns into the test framework. What work holds
// (open files, locks) goes when work returns unless it calls Hold().
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

namespace kelvor::test {

class ChildProcess {
 public:
  explicit ChildProcess(std::function<void(ChildProcess&)> work) {
    if (pipe(up_) != 0 || pipe(down_) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      inChild_ = true;
      work(*this);
      for (;;) pause();
    }
  }
  ~ChildProcess() {
    Kill();
    for (int fd : {up_[0], up_[1], down_[0], down_[1]}) close(fd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Child: keeps everything as it is until killed.
  [[noreturn]] void Hold() {
    for (;;) pause();
  }

  // Child to parent: a small number (a status).
  void Send(int16_t value) {
    if (write(up_[1], &value, sizeof value) != sizeof value) _exit(3);
  }
  // The next number from the child; -999 when none comes within 20 s or
  // the child has died.
  int16_t Receive() { return ReadFrom(up_[0]); }
  // Parent to child.
  void Tell(int16_t value) {
    if (write(down_[1], &value, sizeof value) != sizeof value) throw std::runtime_error("tell");
  }
  int16_t Listen() { return ReadFrom(down_[0]); }

  // kill -9 and reap.
  void Kill() {
    if (pid_ <= 0 || inChild_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  static int16_t ReadFrom(int fd) {
    struct pollfd pfd {
      fd, POLLIN, 0
    };
    int16_t value = -999;
    if (poll(&pfd, 1, 20000) == 1 && read(fd, &value, sizeof value) == sizeof value) return value;
    return -999;
  }

  pid_t pid_ = 0;
  bool inChild_ = false;
  int up_[2]{-1, -1};
  int down_[2]{-1, -1};
};

}  // namespace kelvor::test
