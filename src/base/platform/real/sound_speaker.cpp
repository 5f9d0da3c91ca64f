// Tones through libcw's generator, which plays through the sound server,
// ALSA or the console speaker from a thread of its own, so that queued
// tones never hold up the program. Built only where libcw is installed.
#include "base/platform/real/speakers.h"

#ifdef KELVOR_HAVE_LIBCW
#include <fcntl.h>
#include <libcw.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kelvor {

namespace {

// The sound libraries report a missing card on stderr, which is the
// user's screen: keep them quiet while they are tried and shut down.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

bool OnVirtualConsole() {
  int mode = 0;
  return ioctl(STDIN_FILENO, KDGETMODE, &mode) == 0;
}

bool StartGenerator(int system, const char* device) {
  if (cw_generator_new(system, device) != CW_SUCCESS) return false;
  if (cw_generator_start() == CW_SUCCESS) return true;
  cw_generator_delete();
  return false;
}

class SoundSpeaker : public Speaker {
 public:
  ~SoundSpeaker() override {
    QuietStderr quiet;
    cw_notify_straight_key_event(CW_KEY_STATE_OPEN);
    cw_reset_tone_queue();
    cw_generator_stop();
    cw_generator_delete();
  }
  void Tone(int hz, double seconds) override {
    if (hz <= 0 || seconds <= 0) return;
    cw_queue_tone(int(seconds * 1e6), hz);
  }
  // The straight-key tone sounds until released, and releasing it returns
  // at once (flushing the tone queue would wait for the tone to end). The
  // program stops every tone it starts well within maxSeconds.
  void Start(int hz, double) override {
    cw_set_frequency(hz);
    cw_notify_straight_key_event(CW_KEY_STATE_CLOSED);
  }
  void Stop() override { cw_notify_straight_key_event(CW_KEY_STATE_OPEN); }
};

}  // namespace

std::unique_ptr<Speaker> MakeSoundSpeaker() {
  QuietStderr quiet;
  bool started = StartGenerator(CW_AUDIO_PA, nullptr) || StartGenerator(CW_AUDIO_ALSA, nullptr);
  if (!started && OnVirtualConsole()) {
    const char* tty = ttyname(STDIN_FILENO);
    started = tty && StartGenerator(CW_AUDIO_CONSOLE, tty);
  }
  if (!started) return nullptr;
  return std::make_unique<SoundSpeaker>();
}

}  // namespace kelvor

#else

namespace kelvor {
// Built without libcw: no sound system, the caller falls back to the bell.
std::unique_ptr<Speaker> MakeSoundSpeaker() { return nullptr; }
}  // namespace kelvor

#endif
