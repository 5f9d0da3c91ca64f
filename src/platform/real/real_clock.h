// The system clock: local time, and monotonic seconds for waits.
#pragma once
#include "platform/devices.h"

namespace kelvor {

class RealClock : public Clock {
 public:
  RealClock();
  LocalTime Local() override;
  double Seconds() override;
  void SleepUntil(double seconds) override;

 private:
  double start_;
};

}  // namespace kelvor
