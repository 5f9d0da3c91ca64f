// The printer's queue and the thread that empties it, off the keyboard's
// path: a line printer that is out of paper, or a print command that takes
// its time, holds up only this thread. A printer that has taken nothing
// for kStallSeconds, or that failed, stalls the queue and is told through
// the news descriptor (as is each line printed); the queue goes on when the
// operator says so (Retry), from the byte it stopped at.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/platform/devices.h"

namespace kelvor {

class PrintSpooler;

// How one line reaches the printer. Print runs on the spooler's thread and
// waits only through the spooler's WaitFor.
class PrintSink {
 public:
  enum class Outcome { kPrinted, kFailed, kAbandoned };
  virtual ~PrintSink() = default;
  // Prints line from byte `done` on, moving `done` as the printer takes
  // bytes (a retry goes on from there).
  virtual Outcome Print(const std::string& line, size_t& done, PrintSpooler& spooler) = 0;
};

class PrintSpooler : public Printer {
 public:
  static constexpr double kStallSeconds = 5;

  // stallSeconds: how long a printer may take nothing and still be ready.
  explicit PrintSpooler(std::unique_ptr<PrintSink> sink, double stallSeconds = kStallSeconds);
  // Gives the queue a moment to empty unless it has stalled, then stops;
  // a line still printing then is given up.
  ~PrintSpooler() override;

  void Queue(const std::string& line) override;
  bool Stalled() override;
  void Retry() override;
  void Drop() override;
  size_t Waiting() override;
  int NewsFd() override { return news_; }
  void TakeNews() override;

  // Waits up to `seconds` until every queued line is printed (true) or
  // printing has stalled.
  bool Drain(double seconds);

  // For the sink: waits until fd has one of `events` (-1: only for what
  // follows). After the stall time without Progress the queue is reported
  // stalled, and the wait goes on. False when the line is to be given up
  // (dropped, or the spooler stops).
  bool WaitFor(int fd, short events);
  // For the sink: the printer took something.
  void Progress();

 private:
  using Clock = std::chrono::steady_clock;
  void Run();
  void Wake();
  void ReportStall();  // with mutex_ held

  std::unique_ptr<PrintSink> sink_;
  const double stallSeconds_;
  int news_ = -1;  // eventfd: to the program's thread
  int wake_ = -1;  // eventfd: to the spooler's thread

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;  // lines with CR LF, the first printing
  size_t done_ = 0;                // bytes of the first line taken
  bool stalled_ = false;           // told, and not yet answered
  bool failed_ = false;            // the first line failed: wait for Retry
  bool stop_ = false;
  long generation_ = 0;      // one more with every Drop
  long printing_ = 0;        // the generation of the line printing
  Clock::time_point since_;  // last progress or retry

  std::thread thread_;
};

}  // namespace kelvor
