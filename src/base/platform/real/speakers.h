// The kinds of real speaker MakeSpeaker chooses from.
#pragma once
#include <memory>
#include <string>

#include "base/platform/devices.h"

namespace kelvor {

// Every tone written into a WAV file at its place in time (by clock), with
// silence between tones. Throws std::runtime_error when path cannot be
// written.
std::unique_ptr<Speaker> MakeWavSpeaker(const std::string& path, Clock& clock);

// The machine's sound system (sound server, ALSA, or the console speaker on
// a Linux virtual console); null when there is none.
std::unique_ptr<Speaker> MakeSoundSpeaker();

// The terminal bell, for a machine without sound.
std::unique_ptr<Speaker> MakeBellSpeaker(Clock& clock);

// The WAV format written: mono, 16-bit, this many samples per second.
constexpr int kWavRate = 8000;

}  // namespace kelvor
