#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "base/platform/real/speakers.h"

namespace kelvor {

namespace {

void Put16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

class WavSpeaker : public Speaker {
 public:
  WavSpeaker(const std::string& path, Clock& clock) : clock_(clock), origin_(clock.Seconds()) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
      throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    WriteHeader();
  }
  ~WavSpeaker() override {
    Stop();
    std::fclose(file_);
  }

  void Tone(int hz, double seconds) override {
    double start = std::max(clock_.Seconds(), queueEnd_);
    Write(hz, start, start + seconds);
    queueEnd_ = start + seconds;
  }
  void Start(int hz, double maxSeconds) override {
    Stop();
    running_ = true;
    hz_ = hz;
    start_ = clock_.Seconds();
    maxEnd_ = start_ + maxSeconds;
  }
  void Stop() override {
    if (!running_) return;
    running_ = false;
    Write(hz_, start_, std::min(clock_.Seconds(), maxEnd_));
  }

 private:
  int64_t SampleAt(double t) const { return std::llround((t - origin_) * kWavRate); }

  // Silence up to the tone, then the tone. A tone overlapping one already
  // written starts where that one ended.
  void Write(int hz, double from, double to) {
    int64_t first = std::max(SampleAt(from), samples_);
    int64_t last = SampleAt(to);
    if (last <= first) return;
    static const char kSilence[4096] = {};
    while (samples_ < first) {
      int64_t n = std::min<int64_t>(first - samples_, sizeof kSilence / 2);
      std::fwrite(kSilence, 2, size_t(n), file_);
      samples_ += n;
    }
    const double step = 2 * std::numbers::pi * hz / kWavRate;
    for (int64_t k = 0; samples_ < last; ++samples_, ++k) {
      // Half a sample into the cycle: no sample of a tone is exactly zero,
      // so a reader finds where each tone begins and ends.
      double v = hz > 0 ? 0.5 * std::sin(step * (double(k) + 0.5)) : 0.0;
      Put16(file_, uint16_t(int16_t(std::lround(v * 32767))));
    }
    WriteHeader();
  }

  // The sizes are kept current so that the file is whole after every tone.
  void WriteHeader() {
    const uint32_t data = uint32_t(samples_ * 2);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, file_);
    Put32(file_, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    Put32(file_, 16);
    Put16(file_, 1);  // PCM
    Put16(file_, 1);  // mono
    Put32(file_, kWavRate);
    Put32(file_, kWavRate * 2);
    Put16(file_, 2);
    Put16(file_, 16);
    std::fwrite("data", 1, 4, file_);
    Put32(file_, data);
    std::fseek(file_, 0, SEEK_END);
    std::fflush(file_);
  }

  Clock& clock_;
  const double origin_;
  std::FILE* file_ = nullptr;
  int64_t samples_ = 0;  // written after the header
  double queueEnd_ = 0;
  bool running_ = false;
  int hz_ = 0;
  double start_ = 0, maxEnd_ = 0;
};

}  // namespace

std::unique_ptr<Speaker> MakeWavSpeaker(const std::string& path, Clock& clock) {
  return std::make_unique<WavSpeaker>(path, clock);
}

}  // namespace kelvor
