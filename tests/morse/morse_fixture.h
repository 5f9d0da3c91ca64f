// A program on the simulated platform with the keyer's start-up done, for
// tests that call the keyer's routines directly.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "morse/keying_record.h"
#include "screens/morse/morse.h"
#include "support/harness.h"

namespace kelvor::test {

class MorseFixture : public ::testing::Test {
 protected:
  MorseFixture() : p(h.Make()) {
    p.switches.loopRate = int32_t(std::lround(double(CalibrateTiming(p)) * double(1.82f)));
    p.config.cwSpeed = 2020;
    SetText(p.config.stationCall, "W4ABC");
    SetText(p.config.stationGrid, "FM05");
    for (char& c : p.config.keyMessages) c = ' ';
    p.dev.display = &display;
  }
  std::vector<Element> Keyed() const { return Elements(h.sim.keyer.edges); }
  // The text keyed at 20 words per minute.
  std::string Sent() const { return Decode(Keyed(), 0.06, 0.06); }
  double Now() { return h.sim.clock.Seconds(); }

  Harness h;
  Program& p;
  RecordingDisplay display;
};

}  // namespace kelvor::test
