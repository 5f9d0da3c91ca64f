// The radio through hamlib, on a thread of its own: its frequency and mode
// asked five times a second; a radio that stops answering is closed and
// opened again every second until it answers.
#include <cmath>
#include <stdexcept>

#include "base/platform/news_box.h"
#include "base/platform/real/device_factory.h"
#include "base/platform/real/device_thread.h"
#include "base/platform/real/hamlib_library.h"
#include "base/platform/real/hamlib_quiet.h"

namespace kelvor {

namespace {

constexpr double kPollSeconds = 0.2;
constexpr double kRetrySeconds = 1.0;

RigMode ModeOf(rmode_t mode) {
  if (mode & (RIG_MODE_USB | RIG_MODE_LSB)) return RigMode::kSSB;
  if (mode & (RIG_MODE_CW | RIG_MODE_CWR)) return RigMode::kCW;
  if (mode & (RIG_MODE_FM | RIG_MODE_FMN | RIG_MODE_WFM)) return RigMode::kFM;
  if (mode & (RIG_MODE_AM | RIG_MODE_AMN | RIG_MODE_AMS)) return RigMode::kAM;
  return RigMode::kOther;  // data modes and the rest: the operator decides
}

struct RigState {
  RIG* rig = nullptr;
  NewsBox<RigReading> news;
  ~RigState() {
    if (rig) Hamlib().rig_cleanup(rig);
  }
};

RigReading Ask(RIG* rig) {
  freq_t hz = 0;
  rmode_t mode = RIG_MODE_NONE;
  pbwidth_t width = 0;
  if (Hamlib().rig_get_freq(rig, RIG_VFO_CURR, &hz) != RIG_OK) return {};
  if (!(hz > 0 && hz < 1e12)) return {};  // nonsense from a confused radio
  if (Hamlib().rig_get_mode(rig, RIG_VFO_CURR, &mode, &width) != RIG_OK) return {};
  return {true, std::llround(hz), ModeOf(mode)};
}

void Run(RigState& s, Pacer& pace) {
  bool open = false;
  while (!pace.Stopping()) {
    if (!open && Hamlib().rig_open(s.rig) == RIG_OK) {
      open = true;
      // Readings come from the radio, never from hamlib's memory of it.
      Hamlib().rig_set_cache_timeout_ms(s.rig, HAMLIB_CACHE_ALL, 0);
    }
    RigReading r = open ? Ask(s.rig) : RigReading{};
    if (open && !r.answering) {
      Hamlib().rig_close(s.rig);
      open = false;
    }
    s.news.Put(r);
    pace.Sleep(r.answering ? kPollSeconds : kRetrySeconds);
  }
  if (open) Hamlib().rig_close(s.rig);
}

class HamlibRig : public Rig {
 public:
  explicit HamlibRig(const RadioChoice& choice) : state_(std::make_shared<RigState>()) {
    QuietHamlib();
    state_->rig = Hamlib().rig_init(rig_model_t(choice.model));
    if (!state_->rig)
      throw std::runtime_error("hamlib knows no radio model " + std::to_string(choice.model));
    if (!choice.path.empty())
      Hamlib().rig_set_conf(state_->rig, Hamlib().rig_token_lookup(state_->rig, "rig_pathname"),
                            choice.path.c_str());
    if (choice.baud > 0)
      Hamlib().rig_set_conf(state_->rig, Hamlib().rig_token_lookup(state_->rig, "serial_speed"),
                            std::to_string(choice.baud).c_str());
    RigState* s = state_.get();
    thread_.Start(state_, [s](Pacer& pace) { Run(*s, pace); });
  }
  int Descriptor() override { return state_->news.fd(); }
  RigReading Take() override { return state_->news.Take(); }

 private:
  std::shared_ptr<RigState> state_;
  DeviceThread thread_;  // last: stops before the state may go
};

}  // namespace

std::unique_ptr<Rig> MakeRig(const RadioChoice& choice) {
  if (choice.model == 0) return nullptr;
  NeedHamlib("--rig");
  return std::make_unique<HamlibRig>(choice);
}

}  // namespace kelvor
