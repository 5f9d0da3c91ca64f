// The system clock: local time, and monotonic seconds for waits.
#pragma once
#include <string>

#include "platform/devices.h"
#include "platform/real/cpu_latency_request.h"
#include "platform/real/precise_sleep.h"

namespace kelvor {

class RealClock : public Clock {
 public:
  // latencyDevice: where the CPU latency request goes while punctual.
  explicit RealClock(std::string latencyDevice = kCpuLatencyDevice);
  LocalTime Local() override;
  double Seconds() override;
  void SleepUntil(double seconds) override;
  // Real-time priority, and CPUs that wake from idle at once.
  void Punctual(bool on) override {
    hold_.Set(on);
    latency_.Set(on);
  }

 private:
  double start_;
  RealTimeHold hold_;
  CpuLatencyRequest latency_;
};

}  // namespace kelvor
