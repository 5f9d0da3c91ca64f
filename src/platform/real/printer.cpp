// The printer: a line printer device, or a print command of the user's
// choice that gets each line on its standard input. Neither may hold up
// the logging for long: a printer that takes no data within a few seconds
// is not ready.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/real/child_process.h"
#include "platform/real/device_factory.h"

namespace kelvor {

namespace {

constexpr int kTimeoutMs = 5000;

// Writes all of data to a non-blocking descriptor; false on error or when
// the device accepts nothing for kTimeoutMs. SIGPIPE from a reader that
// went away is taken here instead of ending the program.
bool WriteAll(int fd, const std::string& data) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  bool ok = true;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{fd, POLLOUT, 0};
      int r = poll(&pfd, 1, kTimeoutMs);
      if (r > 0 && !(pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
      if (r < 0 && errno == EINTR) continue;
    }
    ok = false;
    break;
  }
  if (!ok && errno == EPIPE) {
    timespec zero{0, 0};
    sigtimedwait(&pipe, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

bool PrintToDevice(const std::string& path, const std::string& line) {
  // Opened for each line, so a printer plugged in (or back) later works.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, line + "\r\n");
  return close(fd) == 0 && ok;
}

class DevicePrinter : public Printer {
 public:
  explicit DevicePrinter(std::string path) : path_(std::move(path)) {}
  bool PrintLine(const std::string& line) override { return PrintToDevice(path_, line); }

 private:
  std::string path_;
};

// The first parallel or USB line printer there is when a line is printed.
class FirstLinePrinter : public Printer {
 public:
  bool PrintLine(const std::string& line) override {
    for (const char* path : {"/dev/lp0", "/dev/usb/lp0"})
      if (access(path, F_OK) == 0) return PrintToDevice(path, line);
    return false;
  }
};

// Runs the command once per line, the line on its standard input; the
// command's exit status 0 means printed.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command) : command_(std::move(command)) {}
  bool PrintLine(const std::string& line) override {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    ChildIo io;
    io.stdinFd = fds[0];
    io.quiet = true;  // its messages must not land on the logging screen
    io.ownGroup = true;
    pid_t pid = StartChild({"/bin/sh", "-c", command_}, io);
    close(fds[0]);
    bool ok = pid > 0 && WriteAll(fds[1], line + "\r\n");
    close(fds[1]);
    return pid > 0 && Finished(pid) && ok;
  }

 private:
  static bool Finished(pid_t pid) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    for (;;) {
      int st = 0;
      pid_t r = waitpid(pid, &st, WNOHANG);
      if (r == pid) return WIFEXITED(st) && WEXITSTATUS(st) == 0;
      if (r < 0 && errno != EINTR) return false;
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::string command_;
};

bool IsDevicePath(const std::string& choice) {
  if (choice.rfind("/dev/", 0) == 0) return true;
  struct stat st {};
  return stat(choice.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

}  // namespace

std::unique_ptr<Printer> MakePrinter(const std::string& choice) {
  if (choice.empty()) return std::make_unique<FirstLinePrinter>();
  if (IsDevicePath(choice)) return std::make_unique<DevicePrinter>(choice);
  return std::make_unique<CommandPrinter>(choice);
}

}  // namespace kelvor
