#include "base/platform/real/cpu_latency_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace kelvor {

CpuLatencyRequest::CpuLatencyRequest(std::string device) : device_(std::move(device)) {}

CpuLatencyRequest::~CpuLatencyRequest() { Set(false); }

void CpuLatencyRequest::Set(bool on) {
  if (on == Held()) return;
  if (!on) {
    close(fd_);
    fd_ = -1;
    return;
  }
  // Non-blocking: neither the open nor the write may ever hold the keyer up.
  int fd = open(device_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  // The kernel takes the value as a 32-bit binary number in microseconds.
  const int32_t microseconds = 0;
  if (write(fd, &microseconds, sizeof microseconds) != ssize_t(sizeof microseconds)) {
    close(fd);
    return;
  }
  fd_ = fd;
}

}  // namespace kelvor
