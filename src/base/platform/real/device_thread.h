// The thread of a device that must wait for slow answers (a radio, a
// rotator), and its pacing: sleeps that a request or the end cuts short.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kelvor {

class Pacer {
 public:
  // Sleeps up to `seconds` or until Wake or Stop; false once stopping.
  bool Sleep(double seconds);
  void Wake();
  void Stop();
  bool Stopping();
  void Finished();
  bool WaitFinished(double seconds);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false, woken_ = false, finished_ = false;
};

class DeviceThread {
 public:
  DeviceThread() = default;
  DeviceThread(const DeviceThread&) = delete;
  DeviceThread& operator=(const DeviceThread&) = delete;
  // Runs run on a thread of its own; `keep` owns what run uses, for as
  // long as the thread may run.
  void Start(std::shared_ptr<void> keep, std::function<void(Pacer&)> run);
  // Asks the thread to end and waits a second for it: a call stuck on an
  // unreachable host must not hold up the program's end, so such a thread
  // is left to end with the process.
  ~DeviceThread();
  Pacer& pacer() { return *pacer_; }

 private:
  std::shared_ptr<Pacer> pacer_ = std::make_shared<Pacer>();
  std::thread thread_;
};

}  // namespace kelvor
