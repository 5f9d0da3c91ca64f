// The system clock: local time, and monotonic seconds for waits.
#pragma once
#include "platform/devices.h"
#include "platform/real/precise_sleep.h"

namespace kelvor {

class RealClock : public Clock {
 public:
  RealClock();
  LocalTime Local() override;
  double Seconds() override;
  void SleepUntil(double seconds) override;
  void Punctual(bool on) override { hold_.Set(on); }

 private:
  double start_;
  RealTimeHold hold_;
};

}  // namespace kelvor
