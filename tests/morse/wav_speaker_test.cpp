#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/platform/real/speakers.h"
#include "morse/morse_fixture.h"

namespace kelvor::test {
namespace {

struct ToneRun {
  int64_t first, end;  // sample indices, end exclusive
};

// The stretches of non-zero samples of a mono 16-bit WAV file.
std::vector<ToneRun> ToneRuns(const std::string& wav, int& rate) {
  if (wav.size() < 44) {
    ADD_FAILURE() << "no WAV header: " << wav.size() << " bytes";
    return {};
  }
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  uint32_t riff, dataSize;
  uint16_t channels, bits;
  std::memcpy(&riff, wav.data() + 4, 4);
  std::memcpy(&channels, wav.data() + 22, 2);
  std::memcpy(&rate, wav.data() + 24, 4);
  std::memcpy(&bits, wav.data() + 34, 2);
  std::memcpy(&dataSize, wav.data() + 40, 4);
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(riff, wav.size() - 8);
  EXPECT_EQ(dataSize, wav.size() - 44);
  std::vector<ToneRun> runs;
  bool in = false;
  if (dataSize > wav.size() - 44) return {};
  for (size_t i = 0; i < dataSize / 2; ++i) {
    int16_t s;
    std::memcpy(&s, wav.data() + 44 + 2 * i, 2);
    if ((s != 0) != in) {
      in = s != 0;
      if (in)
        runs.push_back({int64_t(i), int64_t(i)});
      else
        runs.back().end = int64_t(i);
    }
  }
  if (in) runs.back().end = int64_t(dataSize / 2);
  return runs;
}

using WavSpeakerTest = MorseFixture;

TEST_F(WavSpeakerTest, SidetoneOfAShortMessageMatchesTheKeyLine) {
  const auto path = h.File("sent.wav");
  const double origin = Now();
  {
    auto wav = MakeWavSpeaker(path.string(), h.sim.clock);
    p.dev.speaker = wav.get();
    p.switches.sidetoneOn = true;
    h.sim.clock.Advance(0.5);  // silence before the text is kept
    SendMorse(p, "CQ DE W4ABC");
    p.dev.speaker = &h.sim.speaker;
  }
  int rate = 0;
  std::vector<ToneRun> runs = ToneRuns(ReadFile(path), rate);
  std::vector<Element> keyed = Keyed();
  ASSERT_EQ(rate, kWavRate);
  ASSERT_EQ(runs.size(), keyed.size());
  EXPECT_EQ(keyed.size(), 4u + 4u + 3u + 1u + 3u + 5u + 2u + 4u + 4u);
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].first, std::llround((keyed[i].down - origin) * rate));
    EXPECT_EQ(runs[i].end - runs[i].first, std::llround((keyed[i].up - keyed[i].down) * rate));
  }
}

TEST_F(WavSpeakerTest, QueuedTonesFollowEachOther) {
  const auto path = h.File("beeps.wav");
  {
    auto wav = MakeWavSpeaker(path.string(), h.sim.clock);
    wav->Tone(1000, 0.1);
    wav->Tone(0, 0.05);  // a rest
    wav->Tone(800, 0.1);
    h.sim.clock.Advance(1.0);
    wav->Tone(1000, 0.2);
  }
  int rate = 0;
  std::vector<ToneRun> runs = ToneRuns(ReadFile(path), rate);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].first, 0);
  EXPECT_EQ(runs[0].end, 800);
  EXPECT_EQ(runs[1].first, 1200);
  EXPECT_EQ(runs[1].end, 2000);
  EXPECT_EQ(runs[2].first, 8000);
  EXPECT_EQ(runs[2].end, 9600);
}

TEST(WavSpeaker, UnwritableFileIsReportedNotIgnored) {
  sim::SimClock clock;
  EXPECT_THROW(MakeWavSpeaker("/nonexistent-dir/x.wav", clock), std::runtime_error);
}

}  // namespace
}  // namespace kelvor::test
