/*
 * Picks the speaker that the audio option names and supplies the two simplest, the terminal bell
 * and silence. An empty option tries the sound system first and settles for the bell; an unknown
 * one throws.
 */
#include <unistd.h>

#include <stdexcept>

#include "base/platform/real/device_factory.h"
#include "base/platform/real/speakers.h"

namespace kelvor {

namespace {

class BellSpeaker : public Speaker {
 public:
  explicit BellSpeaker(Clock& clock) : clock_(clock) {}
  void Tone(int, double) override { Ring(); }
  void Start(int, double) override { Ring(); }
  void Stop() override {}

 private:
  // A bell is all or nothing: one for a burst of tones (an alarm, the
  // elements of a character) is enough.
  void Ring() {
    double now = clock_.Seconds();
    if (now < quietUntil_) return;
    // After a bell at 10.0 s, calls before 10.3 s are dropped without prolonging the pause, so a
    // long burst still rings now and then.
    quietUntil_ = now + 0.3;
    if (write(STDOUT_FILENO, "\a", 1) < 0) {
    }
  }
  Clock& clock_;
  // Far enough in the past that the first call rings whatever the clock reads.
  double quietUntil_ = -1e300;
};

class SilentSpeaker : public Speaker {
 public:
  void Tone(int, double) override {}
  void Start(int, double) override {}
  void Stop() override {}
};

}  // namespace

std::unique_ptr<Speaker> MakeBellSpeaker(Clock& clock) {
  return std::make_unique<BellSpeaker>(clock);
}

std::unique_ptr<Speaker> MakeSpeaker(const std::string& audio, Clock& clock) {
  if (audio.rfind("wav:", 0) == 0) return MakeWavSpeaker(audio.substr(4), clock);
  if (audio == "none") return std::make_unique<SilentSpeaker>();
  if (audio == "bell") return MakeBellSpeaker(clock);
  if (!audio.empty())
    throw std::runtime_error("unknown --audio " + audio + " (wav:FILE, bell or none)");
  if (auto sound = MakeSoundSpeaker()) return sound;
  return MakeBellSpeaker(clock);
}

}  // namespace kelvor
