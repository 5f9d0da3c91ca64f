/*
 * Feeds queued lines to the sink one at a time on a thread of its own, with one mutex guarding the
 * queue and its flags. Run copies the front line and prints it with the mutex released, because
 * the sink comes back through WaitFor and Progress, which lock it themselves. Two eventfds carry
 * the wake-ups: wake_ makes the thread look at the state again, news_ tells the program. A line
 * leaves the queue only when it is printed or dropped.
 */
#include "base/platform/real/print_spooler.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kelvor {

namespace {

void Signal(int fd) {
  uint64_t one = 1;
  while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void Empty(int fd) {
  uint64_t n = 0;
  while (read(fd, &n, sizeof n) < 0 && errno == EINTR) {
  }
}

}  // namespace

PrintSpooler::PrintSpooler(std::unique_ptr<PrintSink> sink, double stallSeconds)
    : sink_(std::move(sink)),
      stallSeconds_(stallSeconds),
      news_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      since_(Clock::now()) {
  // The thread takes no signals: they stay with the program's own thread,
  // and a printer that goes away gives a write error, not SIGPIPE.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  // A new thread inherits its creator's signal mask, so the signals are blocked before this line
  // and the caller's mask is put back after it.
  thread_ = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

PrintSpooler::~PrintSpooler() {
  Drain(kStallSeconds);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  Wake();
  thread_.join();
  close(news_);
  close(wake_);
}

void PrintSpooler::Queue(const std::string& line) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(line + "\r\n");
  }
  Wake();
}

bool PrintSpooler::Stalled() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stalled_;
}

void PrintSpooler::Retry() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stalled_ = failed_ = false;
    since_ = Clock::now();
  }
  Wake();
}

void PrintSpooler::Drop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    done_ = 0;
    // Makes WaitFor give up the line now printing, and keeps Run from applying that line's outcome
    // to whatever has been queued since.
    ++generation_;
    stalled_ = failed_ = false;
  }
  changed_.notify_all();
  Wake();
}

size_t PrintSpooler::Waiting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void PrintSpooler::TakeNews() { Empty(news_); }

bool PrintSpooler::Drain(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                    [this] { return queue_.empty() || stalled_; });
  return queue_.empty();
}

void PrintSpooler::Wake() { Signal(wake_); }

void PrintSpooler::ReportStall() {
  // The flag limits the news to one signal per stall, however often the wait comes round, until
  // Retry, Drop or Progress clears it.
  if (!stalled_) {
    stalled_ = true;
    Signal(news_);
  }
  changed_.notify_all();
}

void PrintSpooler::Progress() {
  std::lock_guard<std::mutex> lock(mutex_);
  since_ = Clock::now();
  // Taking data again: the printer is ready once more.
  if (!failed_) stalled_ = false;
}

bool PrintSpooler::WaitFor(int fd, short events) {
  for (;;) {
    int timeout = -1;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_ || printing_ != generation_) return false;
      if (!stalled_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            since_ + std::chrono::duration<double>(stallSeconds_) - Clock::now());
        if (left.count() <= 0) {
          ReportStall();  // and the line waits on for its printer
        } else {
          // The count is cut to whole milliseconds, so one is added: 4.2 ms left polls for 5, not
          // for 4 and then again just short of the limit.
          timeout = int(left.count()) + 1;
        }
      }
    }
    pollfd fds[2] = {{wake_, POLLIN, 0}, {fd, events, 0}};
    int n = poll(fds, fd >= 0 ? 2 : 1, timeout);
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && (fds[0].revents & POLLIN)) Empty(wake_);
    // An error or hang-up on fd counts as ready too; the sink learns which from its own next call.
    if (n > 0 && fd >= 0 && fds[1].revents) return true;
  }
}

void PrintSpooler::Run() {
  for (;;) {
    std::string line;
    size_t done = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      if (!queue_.empty() && !failed_) {
        line = queue_.front();
        done = done_;
        printing_ = generation_;
        since_ = Clock::now();
      }
    }
    // A queued line holds at least its CR LF, so empty means none was taken: the queue is empty,
    // or its first line failed and waits for Retry.
    if (line.empty()) {  // nothing to print until news from the program
      pollfd p{wake_, POLLIN, 0};
      if (poll(&p, 1, -1) > 0) Empty(wake_);
      continue;
    }
    const PrintSink::Outcome outcome = sink_->Print(line, done, *this);
    std::lock_guard<std::mutex> lock(mutex_);
    if (printing_ != generation_) continue;  // dropped while it printed
    switch (outcome) {
      case PrintSink::Outcome::kPrinted:
        queue_.pop_front();
        done_ = 0;
        Signal(news_);  // one line fewer: news for whoever waits for the queue
        changed_.notify_all();
        break;
      case PrintSink::Outcome::kFailed:
        // Keeps how far the sink got, so that after Retry the same line goes on from that byte.
        done_ = done;
        failed_ = true;
        ReportStall();
        break;
      case PrintSink::Outcome::kAbandoned:
        break;
    }
  }
}

}  // namespace kelvor
