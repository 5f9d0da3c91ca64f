// The antenna rotator through hamlib, on a thread of its own: a turn is
// sent, then the position asked three times a second until the watch says
// the turn is over.
#include <mutex>
#include <optional>
#include <stdexcept>

#include "base/platform/news_box.h"
#include "base/platform/real/device_factory.h"
#include "base/platform/real/device_thread.h"
#include "base/platform/real/hamlib_library.h"
#include "base/platform/real/hamlib_quiet.h"
#include "base/platform/real/rotator_watch.h"

namespace kelvor {

namespace {

constexpr double kPollSeconds = 0.3;
constexpr double kIdleSeconds = 3600;  // nothing to do until a turn is asked

// Shared by the caller's side and the thread's: target and turn pass under the mutex, readings
// come back through news.
struct RotState {
  ROT* rot = nullptr;
  NewsBox<RotatorReading> news;
  std::mutex mutex;  // guards the request
  // A single slot, not a queue: Turn(90) and then Turn(180) before the thread looks leave only 180
  // to be sent, and its readings carry turn 2.
  std::optional<double> target;
  uint32_t turn = 0;
  // rot is still null when rot_init failed and the constructor threw.
  ~RotState() {
    if (rot) Hamlib().rot_cleanup(rot);
  }
};

void Run(RotState& s, Pacer& pace) {
  bool open = false, watching = false;
  uint32_t turn = 0;
  RotatorWatch watch(0);
  // Closes the port as well as reporting the failure, so the next turn asked opens it afresh.
  auto fail = [&] {
    if (open) Hamlib().rot_close(s.rot);
    open = watching = false;
    s.news.Put({false, 0, false, turn});
  };
  while (pace.Sleep(watching ? kPollSeconds : kIdleSeconds)) {
    std::optional<double> asked;
    {
      // Target and number are taken under one lock, so a reading never carries the number of a
      // turn not yet sent.
      std::lock_guard lock(s.mutex);
      asked = s.target;
      s.target.reset();
      turn = s.turn;
    }
    if (asked) {
      // Opened at the first turn and kept open between turns; only a failure or the end of the
      // loop closes it.
      if (!open) open = Hamlib().rot_open(s.rot) == RIG_OK;
      if (!open || Hamlib().rot_set_position(s.rot, azimuth_t(*asked), 0) != RIG_OK) {
        fail();
        continue;
      }
      watching = true;
      watch = RotatorWatch(*asked);
    }
    if (!watching) continue;
    azimuth_t az = 0;
    elevation_t el = 0;
    if (Hamlib().rot_get_position(s.rot, &az, &el) != RIG_OK) {
      fail();
      continue;
    }
    // The reading that finds the turn over is still put out, with watching false; after it the
    // loop goes back to the long sleep.
    watching = watch.Moving(az);
    s.news.Put({true, az, watching, turn});
  }
  if (open) Hamlib().rot_close(s.rot);
}

class HamlibRotator : public Rotator {
 public:
  explicit HamlibRotator(const RadioChoice& choice) : state_(std::make_shared<RotState>()) {
    QuietHamlib();
    state_->rot = Hamlib().rot_init(rot_model_t(choice.model));
    if (!state_->rot)
      throw std::runtime_error("hamlib knows no rotator model " + std::to_string(choice.model));
    if (!choice.path.empty())
      Hamlib().rot_set_conf(state_->rot, Hamlib().rot_token_lookup(state_->rot, "rot_pathname"),
                            choice.path.c_str());
    if (choice.baud > 0)
      Hamlib().rot_set_conf(state_->rot, Hamlib().rot_token_lookup(state_->rot, "serial_speed"),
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
    // Cuts the sleep short, which may be the idle hour; done after the lock is released so the
    // woken thread need not wait for it.
    thread_.pacer().Wake();
    return turn;
  }
  RotatorReading Take() override { return state_->news.Take(); }

 private:
  std::shared_ptr<RotState> state_;
  // Declared after state_, so it is destroyed first, while the state Run points to still stands.
  DeviceThread thread_;
};

}  // namespace

std::unique_ptr<Rotator> MakeRotator(const RadioChoice& choice) {
  if (choice.model == 0) return nullptr;
  NeedHamlib("--rotator");
  return std::make_unique<HamlibRotator>(choice);
}

}  // namespace kelvor
