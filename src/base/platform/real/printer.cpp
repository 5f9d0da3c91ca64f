// The printer: a line printer device, or a print command of the user's
// choice that gets each line on its standard input, behind the spooler's
// queue so that neither holds up the logging.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "base/platform/real/child_process.h"
#include "base/platform/real/device_factory.h"
#include "base/platform/real/print_spooler.h"

namespace kelvor {

namespace {

using Outcome = PrintSink::Outcome;

// The rest of line to a non-blocking descriptor.
Outcome WriteRest(int fd, const std::string& line, size_t& done, PrintSpooler& spooler) {
  while (done < line.size()) {
    ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n > 0) {
      done += size_t(n);
      spooler.Progress();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!spooler.WaitFor(fd, POLLOUT)) return Outcome::kAbandoned;
    } else {
      return Outcome::kFailed;
    }
  }
  return Outcome::kPrinted;
}

// A line printer device (or a FIFO a print server reads), kept open from
// line to line: a reader of a FIFO sees one stream, not an end of file
// after every line. After a failure it is opened again for the retry, so a
// printer plugged in (or back) later works.
class DeviceSink : public PrintSink {
 public:
  explicit DeviceSink(std::string path) : path_(std::move(path)) {}
  ~DeviceSink() override { Close(); }
  DeviceSink(const DeviceSink&) = delete;
  DeviceSink& operator=(const DeviceSink&) = delete;

  Outcome Print(const std::string& line, size_t& done, PrintSpooler& spooler) override {
    if (fd_ < 0) fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Outcome::kFailed;
    Outcome o = WriteRest(fd_, line, done, spooler);
    if (o == Outcome::kFailed) Close();
    return o;
  }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  std::string path_;
  int fd_ = -1;
};

// The first parallel or USB line printer there is when a line is printed;
// after a failure it is looked for again.
class FirstLineSink : public PrintSink {
 public:
  Outcome Print(const std::string& line, size_t& done, PrintSpooler& spooler) override {
    if (!device_) {
      for (const char* path : {"/dev/lp0", "/dev/usb/lp0"})
        if (access(path, F_OK) == 0) {
          device_ = std::make_unique<DeviceSink>(path);
          break;
        }
      if (!device_) return Outcome::kFailed;
    }
    Outcome o = device_->Print(line, done, spooler);
    if (o == Outcome::kFailed) device_.reset();
    return o;
  }

 private:
  std::unique_ptr<DeviceSink> device_;
};

// The command's input is a pipe of one page, and each byte goes into it
// alone: the pipe is writable again only when the command has read that
// byte. So what counts as progress is what the command takes, not what the
// pipe holds, and a slow command that reads is never "not ready".
bool OnePagePipe(int fd) {
  return fcntl(fd, F_SETPIPE_SZ, 1) == int(sysconf(_SC_PAGESIZE));
}

Outcome FeedBytes(int fd, const std::string& line, PrintSpooler& spooler) {
  for (char c : line) {
    ssize_t n;
    while ((n = write(fd, &c, 1)) < 0 && errno == EINTR) {
    }
    if (n != 1) return Outcome::kFailed;  // the pipe is empty here: the command is gone
    if (!spooler.WaitFor(fd, POLLOUT)) return Outcome::kAbandoned;
    int unread = 0;
    // Woken with the byte still there: the command closed its input.
    if (ioctl(fd, FIONREAD, &unread) != 0 || unread > 0) return Outcome::kFailed;
    spooler.Progress();
  }
  return Outcome::kPrinted;
}

// Runs the command once per line, the line on its standard input; the
// command's exit status 0 means printed. After the last byte it has the
// stall time to end. A command that failed did not
// print, so a retry runs it again with the whole line.
class CommandSink : public PrintSink {
 public:
  explicit CommandSink(std::string command) : command_(std::move(command)) {}
  Outcome Print(const std::string& line, size_t& done, PrintSpooler& spooler) override {
    done = 0;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return Outcome::kFailed;
    ChildIo io;
    io.stdinFd = fds[0];
    io.quiet = true;  // its messages must not land on the logging screen
    io.ownGroup = true;
    pid_t pid = StartChild({"/bin/sh", "-c", command_}, io);
    close(fds[0]);
    if (pid <= 0) {
      close(fds[1]);
      return Outcome::kFailed;
    }
    const bool byteByByte = OnePagePipe(fds[1]);
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    Outcome wrote = byteByByte ? FeedBytes(fds[1], line, spooler)
                               : WriteRest(fds[1], line, done, spooler);
    close(fds[1]);
    if (wrote == Outcome::kAbandoned) return Stop(pid);

    // Its end is news on a descriptor of its own, so the wait can also
    // end for the operator's answer.
    int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    int status = 0;
    for (;;) {
      pid_t r = waitpid(pid, &status, pidfd >= 0 ? WNOHANG : 0);
      if (r == pid) break;
      if (r < 0 && errno != EINTR) {
        if (pidfd >= 0) close(pidfd);
        return Outcome::kFailed;
      }
      if (r == 0 && !spooler.WaitFor(pidfd, POLLIN)) {
        close(pidfd);
        return Stop(pid);
      }
    }
    if (pidfd >= 0) close(pidfd);
    return wrote == Outcome::kPrinted && WIFEXITED(status) && WEXITSTATUS(status) == 0
               ? Outcome::kPrinted
               : Outcome::kFailed;
  }

 private:
  static Outcome Stop(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return Outcome::kAbandoned;
  }
  std::string command_;
};

bool IsDevicePath(const std::string& choice) {
  if (choice.rfind("/dev/", 0) == 0) return true;
  struct stat st {};
  return stat(choice.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

}  // namespace

std::unique_ptr<PrintSpooler> MakePrintSpooler(const std::string& choice) {
  return MakePrintSpooler(choice, PrintSpooler::kStallSeconds);
}

std::unique_ptr<PrintSpooler> MakePrintSpooler(const std::string& choice, double stallSeconds) {
  std::unique_ptr<PrintSink> sink;
  if (choice.empty())
    sink = std::make_unique<FirstLineSink>();
  else if (IsDevicePath(choice))
    sink = std::make_unique<DeviceSink>(choice);
  else
    sink = std::make_unique<CommandSink>(choice);
  return std::make_unique<PrintSpooler>(std::move(sink), stallSeconds);
}

std::unique_ptr<Printer> MakePrinter(const std::string& choice) { return MakePrintSpooler(choice); }

}  // namespace kelvor
