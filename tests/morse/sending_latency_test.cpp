// The CPU latency request is held exactly while the keyer sends: from
// before the first edge to the end of the run, however the run ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/program_exit.h"
#include "morse/morse_fixture.h"
#include "platform/keys.h"
#include "platform/real/cpu_latency_request.h"
#include "support/latency_fifo.h"

namespace kelvor::test {
namespace {

// The simulated clock, its punctual spells holding a real request.
class LatencyClock : public Clock {
 public:
  LatencyClock(sim::SimClock& sim, const std::filesystem::path& device)
      : sim_(sim), request_(device) {}
  LocalTime Local() override { return sim_.Local(); }
  double Seconds() override { return sim_.Seconds(); }
  void SleepUntil(double t) override { sim_.SleepUntil(t); }
  void Punctual(bool on) override { request_.Set(on); }

 private:
  sim::SimClock& sim_;
  CpuLatencyRequest request_;
};

// Looks at the request at every write to the line; ends the program
// (ShutDown) at the write numbered shutDownAt.
class WatchingKeyer : public KeyingLine {
 public:
  WatchingKeyer(Program& p, sim::SimKeyingLine& sim, LatencyFifo& fifo)
      : p_(p), sim_(sim), fifo_(fifo) {}
  void Set(bool down) override {
    LatencyFifo::Look look = fifo_.Take();
    written += look.bytes;
    if (!look.held) ++writesUnheld;
    if (++writes == shutDownAt) ShutDown(p_);
    sim_.Set(down);
  }
  std::string written;
  int writes = 0, writesUnheld = 0, shutDownAt = 0;

 private:
  Program& p_;
  sim::SimKeyingLine& sim_;
  LatencyFifo& fifo_;
};

struct Case {
  const char* name;
  bool keyboard;   // F9's sender, else a stored message
  int shutDownAt;  // 0: the run ends by itself
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SendingLatency : public MorseFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SendingLatency, HeldFromTheFirstEdgeToTheEndOfTheRun) {
  const Case& c = GetParam();
  LatencyFifo fifo(h.dir / "latency");
  LatencyClock clock(h.sim.clock, fifo.path());
  WatchingKeyer keyer(p, h.sim.keyer, fifo);
  keyer.shutDownAt = c.shutDownAt;
  p.dev.clock = &clock;
  p.dev.keyer = &keyer;

  const double t0 = Now();
  bool ended = false;
  try {
    if (c.keyboard) {
      h.sim.keyboard.TypeAhead({Key::Char('T'), Key::Char('E'), Key::Char('S'), Key::Char('T')});
      h.Esc();
      KeyboardSend(p);
    } else {
      h.sim.keyboard.TypeAt(t0 + 2.0, Key::Char(kEsc));  // in the second word
      SendMorse(p, "TEST TEST");
    }
  } catch (const ProgramExit&) {
    ended = true;
  }
  EXPECT_EQ(ended, c.shutDownAt > 0);
  EXPECT_GT(keyer.writes, 2);
  EXPECT_EQ(keyer.writesUnheld, 0) << "every edge is keyed with the request held";
  EXPECT_EQ(keyer.written, std::string(4, '\0')) << "one request of 0 us for the run";
  LatencyFifo::Look after = fifo.Take();
  EXPECT_EQ(after.bytes, "");
  EXPECT_FALSE(after.held) << "withdrawn when the run ends";
}

const Case kCases[] = {
    {"message_until_esc", false, 0},
    {"message_ended_by_shutdown", false, 3},
    {"keyboard_until_esc", true, 0},
    {"keyboard_ended_by_shutdown", true, 3},
};

INSTANTIATE_TEST_SUITE_P(Runs, SendingLatency, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvor::test
