// The system clock: local time, and monotonic seconds for waits.
#pragma once
#include "base/platform/devices.h"
#include "base/platform/real/keying_cpu.h"
#include "base/platform/real/precise_sleep.h"

namespace kelvor {

class RealClock : public Clock {
 public:
  // latency: where the CPU latency requests go while a CPU is kept awake.
  explicit RealClock(CpuLatencyPaths latency = {});
  LocalTime Local() override;
  double Seconds() override;
  void SleepUntil(double seconds) override;
  // Real-time priority.
  void Punctual(bool on) override { hold_.Set(on); }
  void KeepCpuAwake(bool on) override { cpus_.Set(on); }
  const KeyingCpu& cpus() const { return cpus_; }

 private:
  double start_;
  RealTimeHold hold_;
  KeyingCpu cpus_;
};

}  // namespace kelvor
