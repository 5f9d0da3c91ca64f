#include "support/latency_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kelvor::test {

LatencyFifo::LatencyFifo(std::filesystem::path path) : path_(std::move(path)) {
  if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open the FIFO");
}

LatencyFifo::~LatencyFifo() { close(fd_); }

// A non-blocking read ends in 0 when no writer has the FIFO open and in
// EAGAIN when one has but wrote nothing more.
LatencyFifo::Look LatencyFifo::Take() {
  Look look{{}, false};
  char buf[64];
  for (;;) {
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
      look.bytes.append(buf, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    look.held = n < 0 && errno == EAGAIN;
    if (n < 0 && errno != EAGAIN) throw std::runtime_error("FIFO read failed");
    return look;
  }
}

}  // namespace kelvor::test
