// When a turn of the antenna is over, judged from the rotator's readings
// alone: it has come to rest near the target, or it has stood still long
// enough to say it stopped short (a stuck rotator, an end stop).
#pragma once

namespace kelvor {

class RotatorWatch {
 public:
  static constexpr double kArrived = 0.5;  // degrees from the target
  static constexpr int kStillPolls = 10;   // unchanged this often: it has stopped

  explicit RotatorWatch(double target) : target_(target) {}

  // Takes the next reading; true while the antenna is still on its way.
  bool Moving(double azimuth);

 private:
  double target_;
  bool seen_ = false;  // a reading before this one
  double last_ = 0;
  int still_ = 0;
};

}  // namespace kelvor
