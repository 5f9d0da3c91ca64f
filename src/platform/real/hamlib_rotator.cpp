// The antenna rotator through hamlib, on a thread of its own: a turn is
// sent, then the position asked three times a second until the antenna
// has come to rest near the target, or stays put for three seconds.
#include <hamlib/rotator.h>

#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/news_box.h"
#include "platform/real/device_factory.h"
#include "platform/real/device_thread.h"
#include "platform/real/hamlib_quiet.h"

namespace kelvor {

namespace {

constexpr double kPollSeconds = 0.3;
constexpr int kStillPolls = 10;        // unchanged this often: it has stopped
constexpr double kArrived = 0.5;       // degrees from the target
constexpr double kIdleSeconds = 3600;  // nothing to do until a turn is asked

struct RotState {
  ROT* rot = nullptr;
  NewsBox<RotatorReading> news;
  std::mutex mutex;  // guards the request
  std::optional<double> target;
  uint32_t turn = 0;
  ~RotState() {
    if (rot) rot_cleanup(rot);
  }
};

double Apart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

void Run(RotState& s, Pacer& pace) {
  bool open = false, watching = false;
  uint32_t turn = 0;
  double target = 0, last = NAN;
  int still = 0;
  auto fail = [&] {
    if (open) rot_close(s.rot);
    open = watching = false;
    s.news.Put({false, 0, false, turn});
  };
  while (pace.Sleep(watching ? kPollSeconds : kIdleSeconds)) {
    std::optional<double> asked;
    {
      std::lock_guard lock(s.mutex);
      asked = s.target;
      s.target.reset();
      turn = s.turn;
    }
    if (asked) {
      target = *asked;
      if (!open) open = rot_open(s.rot) == RIG_OK;
      if (!open || rot_set_position(s.rot, azimuth_t(target), 0) != RIG_OK) {
        fail();
        continue;
      }
      watching = true;
      still = 0;
      last = NAN;
    }
    if (!watching) continue;
    azimuth_t az = 0;
    elevation_t el = 0;
    if (rot_get_position(s.rot, &az, &el) != RIG_OK) {
      fail();
      continue;
    }
    still = (!std::isnan(last) && std::fabs(az - last) < 0.05) ? still + 1 : 0;
    last = az;
    // Near the target is not yet there: a rotator slowing into it still
    // moves, and the last reading shown must be where the antenna stops.
    const bool arrived = Apart(az, target) <= kArrived && still > 0;
    watching = !arrived && still < kStillPolls;
    s.news.Put({true, az, watching, turn});
  }
  if (open) rot_close(s.rot);
}

class HamlibRotator : public Rotator {
 public:
  explicit HamlibRotator(const RadioChoice& choice) : state_(std::make_shared<RotState>()) {
    QuietHamlib();
    state_->rot = rot_init(rot_model_t(choice.model));
    if (!state_->rot)
      throw std::runtime_error("hamlib knows no rotator model " + std::to_string(choice.model));
    if (!choice.path.empty())
      rot_set_conf(state_->rot, rot_token_lookup(state_->rot, "rot_pathname"), choice.path.c_str());
    if (choice.baud > 0)
      rot_set_conf(state_->rot, rot_token_lookup(state_->rot, "serial_speed"),
                   std::to_string(choice.baud).c_str());
    RotState* s = state_.get();
    thread_.Start(state_, [s](Pacer& pace) { Run(*s, pace); });
  }
  int Descriptor() override { return state_->news.fd(); }
  uint32_t Turn(double azimuth) override {
    uint32_t turn;
    {
      std::lock_guard lock(state_->mutex);
      state_->target = azimuth;
      turn = ++state_->turn;
    }
    thread_.pacer().Wake();
    return turn;
  }
  RotatorReading Take() override { return state_->news.Take(); }

 private:
  std::shared_ptr<RotState> state_;
  DeviceThread thread_;
};

}  // namespace

std::unique_ptr<Rotator> MakeRotator(const RadioChoice& choice) {
  if (choice.model == 0) return nullptr;
  return std::make_unique<HamlibRotator>(choice);
}

}  // namespace kelvor
