// A value a device's own thread hands to the program's thread: the newest
// one wins, and an eventfd (the device's event source) is readable while a
// changed value waits to be taken.
#pragma once
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace kelvor {

template <class T>
class NewsBox {
 public:
  NewsBox() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("no eventfd for a device's news");
  }
  ~NewsBox() { close(fd_); }
  NewsBox(const NewsBox&) = delete;
  NewsBox& operator=(const NewsBox&) = delete;

  int fd() const { return fd_; }

  // Keeps value; wakes the program unless it equals the value kept before.
  void Put(const T& value) {
    std::lock_guard lock(mutex_);
    if (kept_ && *kept_ == value) return;
    kept_ = value;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(fd_, &one, sizeof one);
  }

  // The newest value (a default one before any); the descriptor goes quiet.
  T Take() {
    std::lock_guard lock(mutex_);
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = read(fd_, &count, sizeof count);
    return kept_.value_or(T{});
  }

 private:
  std::mutex mutex_;
  std::optional<T> kept_;
  int fd_;
};

}  // namespace kelvor
