/*
 * Pacer's flags share one mutex and condition variable, through which the owner wakes or stops the
 * thread and learns that it finished.
 */
#include "base/platform/real/device_thread.h"

#include <chrono>

namespace kelvor {

bool Pacer::Sleep(double seconds) {
  std::unique_lock lock(mutex_);
  // The flags are tested before waiting, so a Wake that came earlier ends this sleep at once;
  // several such wakes count as one.
  cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stop_ || woken_; });
  woken_ = false;
  return !stop_;
}

void Pacer::Wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  cv_.notify_all();
}

void Pacer::Stop() {
  std::lock_guard lock(mutex_);
  stop_ = true;
  cv_.notify_all();
}

bool Pacer::Stopping() {
  std::lock_guard lock(mutex_);
  return stop_;
}

void Pacer::Finished() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  cv_.notify_all();
}

bool Pacer::WaitFinished(double seconds) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished_; });
}

void DeviceThread::Start(std::shared_ptr<void> keep, std::function<void(Pacer&)> run) {
  // The thread holds its own references to keep and the pacer, so both outlive a DeviceThread that
  // detaches it.
  thread_ = std::thread([keep = std::move(keep), pacer = pacer_, run = std::move(run)] {
    run(*pacer);
    pacer->Finished();
  });
}

DeviceThread::~DeviceThread() {
  if (!thread_.joinable()) return;
  pacer_->Stop();
  if (pacer_->WaitFinished(1.0)) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

}  // namespace kelvor
