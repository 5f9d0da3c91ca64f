// The keying thread's CPU is kept awake exactly while elements are keyed:
// every edge is keyed with it held; a stored message holds it from its
// first key-down to its last element's end; the keyboard sender holds it
// through characters typed ahead and nothing while it waits for typing;
// however a run ends, everything is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/platform/keys.h"
#include "base/platform/real/keying_cpu.h"
#include "contest/core/program_exit.h"
#include "morse/morse_fixture.h"
#include "support/cpu_requests.h"
#include "support/latency_fifo.h"

namespace kelvor::test {
namespace {

// The simulated clock, keeping a CPU awake through the real requests,
// pointed at files of the test's.
class LatencyClock : public Clock {
 public:
  LatencyClock(sim::SimClock& sim, CpuLatencyPaths paths) : sim_(sim), cpus_(std::move(paths)) {}
  LocalTime Local() override { return sim_.Local(); }
  double Seconds() override { return sim_.Seconds(); }
  void SleepUntil(double t) override { sim_.SleepUntil(t); }
  void KeepCpuAwake(bool on) override { cpus_.Set(on); }

 private:
  sim::SimClock& sim_;
  KeyingCpu cpus_;
};

// What is asked of the CPUs, seen from the files.
class Requests {
 public:
  Requests(const std::filesystem::path& dir, bool perCpu)
      : cpus_(dir / "cpu", "0"),
        system_(dir / "cpu_dma_latency"),
        paths_{perCpu ? cpus_.path().string() : (dir / "no-cpus").string(),
               system_.path().string()},
        allowed_(AllowedCpus()) {}
  const CpuLatencyPaths& paths() const { return paths_; }

  // The keying thread's CPU alone, the thread pinned to it; or else every
  // CPU, with no CPU's own setting changed.
  bool Held() {
    const bool system = Take();
    std::map<int, std::string> changed = cpus_.Changed();
    if (changed.empty()) return system;
    return !system && changed.size() == 1 && changed.begin()->second == "n/a\n" &&
           AllowedCpus() == std::vector<int>{changed.begin()->first};
  }
  bool Nothing() {
    const bool system = Take();
    return !system && cpus_.Changed().empty() && AllowedCpus() == allowed_;
  }
  std::string systemBytes;  // everything written to the system-wide device

 private:
  bool Take() {
    LatencyFifo::Look look = system_.Take();
    systemBytes += look.bytes;
    return look.held;
  }
  CpuSettingFiles cpus_;
  LatencyFifo system_;
  CpuLatencyPaths paths_;
  std::vector<int> allowed_;
};

// Looks at the requests at every write to the line; ends the program
// (ShutDown) at the write numbered shutDownAt.
class WatchingKeyer : public KeyingLine {
 public:
  WatchingKeyer(Program& p, sim::SimKeyingLine& sim, Requests& requests)
      : p_(p), sim_(sim), requests_(requests) {}
  void Set(bool down) override {
    const bool edge = down != down_;
    down_ = down;
    writes.push_back({edge, requests_.Held()});
    if (int(writes.size()) == shutDownAt) ShutDown(p_);
    sim_.Set(down);
  }
  struct Write {
    bool edge, held;
  };
  std::vector<Write> writes;
  int shutDownAt = 0;

 private:
  Program& p_;
  sim::SimKeyingLine& sim_;
  Requests& requests_;
  bool down_ = false;
};

// Looks at the requests whenever the program waits for the keyboard.
class WatchingKeyboard : public Keyboard {
 public:
  WatchingKeyboard(sim::SimKeyboard& sim, sim::SimClock& clock, Requests& requests)
      : sim_(sim), clock_(clock), requests_(requests) {}
  std::optional<Key> Read() override { return sim_.Read(); }
  ShiftState Shift() override { return sim_.Shift(); }
  bool KeyWaiting() override { return sim_.KeyWaiting(); }
  void Wait(double seconds) override {
    const bool nothing = requests_.Nothing();
    const double start = clock_.Seconds();
    sim_.Wait(seconds);
    (nothing ? waitedFree : waitedHeld) += clock_.Seconds() - start;
  }
  double waitedFree = 0, waitedHeld = 0;  // seconds waited, by what was held

 private:
  sim::SimKeyboard& sim_;
  sim::SimClock& clock_;
  Requests& requests_;
};

struct Case {
  const char* name;
  bool keyboard;   // F9's sender, else a stored message
  bool perCpu;     // the CPUs' own settings can be written
  int shutDownAt;  // 0: the run ends by itself
  double idle;     // F9: seconds between the characters typed ahead and the next
  int systemSpans; // the spans asked of every CPU (none where one CPU's setting can be had)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SendingLatency : public MorseFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SendingLatency, HeldWhileElementsAreKeyedAndNeverWhileWaiting) {
  const Case& c = GetParam();
  Requests requests(h.dir.path(), c.perCpu);
  LatencyClock clock(h.sim.clock, requests.paths());
  WatchingKeyer keyer(p, h.sim.keyer, requests);
  WatchingKeyboard keyboard(h.sim.keyboard, h.sim.clock, requests);
  keyer.shutDownAt = c.shutDownAt;
  p.dev.clock = &clock;
  p.dev.keyer = &keyer;
  p.dev.keyboard = &keyboard;

  const double t0 = Now();
  bool ended = false;
  try {
    if (c.keyboard) {
      h.sim.keyboard.TypeAhead({Key::Char('T'), Key::Char('E')});
      h.sim.keyboard.TypeAt(t0 + c.idle, Key::Char('S'));
      h.sim.keyboard.TypeAt(t0 + c.idle, Key::Char('T'));
      h.Esc();  // at the first wait after S and T are sent
      KeyboardSend(p);
    } else {
      SendMorse(p, "TEST TEST  ");
    }
  } catch (const ProgramExit&) {
    ended = true;
  }
  EXPECT_EQ(ended, c.shutDownAt > 0);
  ASSERT_GT(keyer.writes.size(), 2u);

  size_t first = keyer.writes.size(), last = 0;
  for (size_t i = 0; i < keyer.writes.size(); ++i) {
    if (!keyer.writes[i].edge) continue;
    first = std::min(first, i);
    last = i;
    EXPECT_TRUE(keyer.writes[i].held) << "edge " << i << " keyed with nothing held";
  }
  if (!c.keyboard) {
    for (size_t i = first; i <= last; ++i)
      EXPECT_TRUE(keyer.writes[i].held) << "write " << i << ": a message is one span";
    if (!ended) {
      ASSERT_LT(last + 1, keyer.writes.size());
      EXPECT_FALSE(keyer.writes[last + 1].held) << "ended with the last element";
    }
  }
  if (c.keyboard) {
    EXPECT_EQ(keyboard.waitedHeld, 0) << "held while waiting for typing";
    if (!ended) {
      EXPECT_GE(keyboard.waitedFree, c.idle - 1) << "the wait for typing was seen";
    }
  }
  // Each span asks the system-wide device for 0 once: characters typed
  // ahead are one span, not one each.
  EXPECT_EQ(requests.systemBytes, std::string(4 * size_t(c.systemSpans), '\0'))
      << (c.perCpu ? "the other CPUs are asked nothing" : "spans asked of every CPU");
  EXPECT_TRUE(requests.Nothing()) << "given back when the run ends";
}

const Case kCases[] = {
    {"message_to_its_end", false, true, 0, 0, 0},
    {"message_ended_by_shutdown", false, true, 3, 0, 0},
    {"message_with_the_system_wide_request", false, false, 0, 0, 1},
    {"keyboard_until_esc", true, true, 0, 1, 0},
    {"keyboard_ended_by_shutdown", true, true, 3, 1, 0},
    {"keyboard_idle_for_a_minute", true, true, 0, 60, 0},
    {"keyboard_idle_with_the_system_wide_request", true, false, 0, 60, 2},
};

INSTANTIATE_TEST_SUITE_P(Runs, SendingLatency, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeping a CPU awake takes a moment (files written, the thread moved);
// the element keyed first after it is keyed in full all the same.
class SlowToAwakeClock : public Clock {
 public:
  explicit SlowToAwakeClock(sim::SimClock& sim) : sim_(sim) {}
  LocalTime Local() override { return sim_.Local(); }
  double Seconds() override { return sim_.Seconds(); }
  void SleepUntil(double t) override { sim_.SleepUntil(t); }
  void KeepCpuAwake(bool on) override {
    if (on) sim_.Advance(0.005);
  }

 private:
  sim::SimClock& sim_;
};

class FirstElement : public MorseFixture {};

TEST_F(FirstElement, IsKeyedInFullAfterTheCpuIsKeptAwake) {
  SlowToAwakeClock clock(h.sim.clock);
  p.dev.clock = &clock;
  const double dit = 0.06;  // at 20 words per minute
  SendMorse(p, "EE");
  const double t0 = Now();
  h.sim.keyboard.TypeAhead({Key::Char('E')});
  h.sim.keyboard.TypeAt(t0 + 2, Key::Char('E'));  // after a wait for typing
  h.Esc();
  KeyboardSend(p);
  std::vector<Element> keyed = Keyed();
  ASSERT_EQ(keyed.size(), 4u);
  for (size_t i = 0; i < keyed.size(); ++i)
    EXPECT_NEAR(keyed[i].up - keyed[i].down, dit, 1e-9) << "element " << i;
  EXPECT_NEAR(keyed[1].down - keyed[0].up, 3 * dit, 1e-9) << "one span: the gap is not held up";
}

}  // namespace
}  // namespace kelvor::test
