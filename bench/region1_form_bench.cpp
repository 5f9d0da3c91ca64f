// The logging form of a Region 1 contest against the default one, each
// holding 5,000 contacts typed through the form (the Region 1 ones with
// reports, serials and locators, so its log text and details file carry
// them): the keystroke echo in the call field, and the Enter at "Log
// contact" up to the new entry's band field. Median and p99 in
// microseconds; the Region 1 form should stay within 10 % of the default.
//
// - BM_FormKeystroke/rules:0|1: 300 calls typed into the call field (with
//   the duplicate mark looked up on each key under Region 1), echo = from
//   the key read to the refresh that shows it.
// - BM_FormEnter/rules:0|1: 200 contacts logged; from the Enter's read to
//   the next wait (the new entry's band field).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench_contest.h"
#include "contest/core/logging_rules.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPrefill = 5000;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + long(k), v.end());
  return v[k];
}

const LoggingRules* RulesFor(bool regionOne) {
  return regionOne ? RulesNamed("IARU-R1") : nullptr;
}

void TypeSetupFor(sim::SimKeyboard& k, bool regionOne) {
  k.Type(" ");
  for (const char* v : {"TEST", "0", regionOne ? "JN87UE" : "FM05", regionOne ? "" : "NC",
                        "W4ABC"}) {
    k.Type(v);
    k.Type("\r");
  }
}

// One contact on a fresh entry, through "Log contact" (Enter not typed).
void TypeOne(sim::SimKeyboard& k, bool regionOne, int i) {
  k.Type(std::string(1, "ABDE"[i % 4]) + "\r\r" + CallFor('D', i) + "\r");
  if (regionOne) k.Type("\r" + std::to_string(1 + i % 900) + "\r" + GridFor(i) + "MM\r");
  else k.Type(GridFor(i) + "\r");
}

// The contest with kPrefill contacts typed, made once per rules.
fs::path Typed(bool regionOne) {
  static std::optional<fs::path> made[2];
  std::optional<fs::path>& dir = made[regionOne ? 1 : 0];
  if (dir) return *dir;
  dir = fs::path("/dev/shm") / (std::string("kelvor-bench-form-") + (regionOne ? "r1" : "arrl"));
  fs::remove_all(*dir);
  fs::create_directories(*dir);
  sim::SimPlatform sim;
  ProgramOptions options;
  options.dataDir = *dir;
  options.backupDir = *dir / "backup";
  options.rules = RulesFor(regionOne);
  TypeSetupFor(sim.keyboard, regionOne);
  for (int i = 0; i < kPrefill; ++i) {
    TypeOne(sim.keyboard, regionOne, i);
    sim.keyboard.Type("\r");
  }
  TypeExit(sim.keyboard);
  Program p(sim.devices(), options);
  RunProgram(p);
  return *dir;
}

// Each key read, each wait after it, each refresh that shows it.
struct TimedKeyboard : sim::SimKeyboard {
  using SimKeyboard::SimKeyboard;
  std::optional<Key> Read() override {
    std::optional<Key> k = SimKeyboard::Read();
    if (k && counting) {
      read = Clock::now();
      waiting = true;
      shown = false;
      expected = k->extended ? 0 : k->code;
    }
    return k;
  }
  void Wait(double seconds) override {
    if (waiting) {
      whole.push_back(Micros(Clock::now() - read));
      waiting = false;
    }
    SimKeyboard::Wait(seconds);
  }
  bool counting = false, waiting = false, shown = false;
  uint8_t expected = 0;
  int column = 8;
  Clock::time_point read;
  std::vector<double> whole, echo;
};

struct TimedDisplay : sim::SimDisplay {
  explicit TimedDisplay(TimedKeyboard& k) : keys(k) {}
  void Refresh(const TextScreen& s) override {
    if (keys.waiting && !keys.shown && keys.expected && s.At(20, keys.column).ch == keys.expected) {
      keys.echo.push_back(Micros(Clock::now() - keys.read));
      keys.shown = true;
    }
  }
  TimedKeyboard& keys;
};

// Runs `script` on a copy of the typed contest with the timed devices.
void RunTimed(bool regionOne, TimedKeyboard& keys, TimedDisplay& display, sim::SimPlatform& sim,
              const std::function<void()>& script) {
  const fs::path run = fs::path("/dev/shm") / "kelvor-bench-form-run";
  fs::remove_all(run);
  fs::copy(Typed(regionOne), run, fs::copy_options::recursive);
  Devices devices = sim.devices();
  devices.keyboard = &keys;
  devices.display = &display;
  ProgramOptions options;
  options.dataDir = run;
  options.backupDir = run / "backup";
  keys.Type(" TEST\r\r\r\r\r");  // the setup as offered
  script();
  TypeExit(keys);
  Program p(devices, options);
  RunProgram(p);
  fs::remove_all(run);
}

void Report(benchmark::State& state, const std::vector<double>& micros, const char* name) {
  state.counters[std::string(name) + "_median_us"] = Quantile(micros, 0.5);
  state.counters[std::string(name) + "_p99_us"] = Quantile(micros, 0.99);
  state.SetIterationTime(Quantile(micros, 0.5) / 1e6);
}

void BM_FormKeystroke(benchmark::State& state) {
  const bool regionOne = state.range(0) != 0;
  Typed(regionOne);
  std::vector<double> echo;
  for (auto _ : state) {
    sim::SimPlatform sim;
    TimedKeyboard keys(sim.clock);
    TimedDisplay display(keys);
    RunTimed(regionOne, keys, display, sim, [&] {
      keys.Type("B\r\r");
      for (int c = 0; c < 300; ++c) {
        // Half of them in the log (on another band or this one).
        const std::string call = CallFor('D', c % 2 ? c * 13 : kPrefill + c);
        for (size_t i = 0; i < call.size(); ++i) {
          keys.Then([&keys, i] {
            keys.counting = true;
            keys.column = 8 + int(i);
          });
          keys.Type(std::string(1, call[i]));
        }
        keys.Then([&keys] { keys.counting = false; });
        keys.Type(Key::Char(27));
      }
    });
    echo = keys.echo;
    Report(state, echo, "echo");
  }
}

void BM_FormEnter(benchmark::State& state) {
  const bool regionOne = state.range(0) != 0;
  Typed(regionOne);
  std::vector<double> enter;
  for (auto _ : state) {
    sim::SimPlatform sim;
    TimedKeyboard keys(sim.clock);
    TimedDisplay display(keys);
    RunTimed(regionOne, keys, display, sim, [&] {
      for (int c = 0; c < 200; ++c) {
        TypeOne(keys, regionOne, kPrefill + c);
        keys.Then([&keys] { keys.counting = true; });
        keys.Type("\r");  // Log contact
        keys.Then([&keys] { keys.counting = false; });
      }
    });
    enter = keys.whole;
    Report(state, enter, "enter");
  }
}

BENCHMARK(BM_FormKeystroke)->Arg(0)->Arg(1)->ArgName("rules")->Iterations(1)->Repetitions(5)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormEnter)->Arg(0)->Arg(1)->ArgName("rules")->Iterations(1)->Repetitions(5)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
