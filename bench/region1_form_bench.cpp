// The logging form of a Region 1 contest against the default one, each
// holding 5,000 contacts typed through the form (the Region 1 ones with
// reports, serials and locators, so its log text and details file carry
// them): the keystroke echo in the call field, and the Enter at "Log
// contact" up to the new entry's band field. Median and p99 in
// microseconds; the Region 1 form should stay within 10 % of the default.
// rules: 0 the default, 1 IARU-R1, 2 the default with an operator signed
// in (every contact then has details too, as every Region 1 one has).
//
// - BM_FormKeystroke: 300 calls typed into the call field (with the
//   duplicate mark looked up on each key under Region 1); echo = from the
//   key read to the refresh that shows it, whole = to the next wait.
// - BM_FormEnter: 200 contacts logged; from the Enter's read to the next
//   wait (the new entry's band field).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench_contest.h"
#include "contest/core/logging_rules.h"
#include "timed_keys.h"

namespace kelvor {
namespace {

constexpr int kPrefill = 5000;

enum class Variant { kDefault, kRegionOne, kDefaultWithOperator };

// The options of a run in `dir` of the variant.
ProgramOptions OptionsFor(Variant v, const fs::path& dir) {
  ProgramOptions options;
  options.dataDir = dir;
  options.backupDir = dir / "backup";
  if (v == Variant::kRegionOne) options.rules = RulesNamed("IARU-R1");
  if (v == Variant::kDefaultWithOperator) options.operatorCall = "K1OP";
  return options;
}

void TypeSetupFor(sim::SimKeyboard& k, bool regionOne) {
  k.Type(" ");
  for (const char* v :
       {"TEST", "0", regionOne ? "JN87UE" : "FM05", regionOne ? "" : "NC", "W4ABC"}) {
    k.Type(v);
    k.Type("\r");
  }
}

// One contact on a fresh entry, through "Log contact" (Enter not typed).
void TypeOne(sim::SimKeyboard& k, bool regionOne, int i) {
  k.Type(std::string(1, "ABDE"[i % 4]) + "\r\r" + CallFor('D', i) + "\r");
  if (regionOne)
    k.Type("\r" + std::to_string(1 + i % 900) + "\r" + GridFor(i) + "MM\r");
  else
    k.Type(GridFor(i) + "\r");
}

// The contest with kPrefill contacts typed, made once per variant.
fs::path Typed(Variant v) {
  static std::optional<fs::path> made[3];
  std::optional<fs::path>& dir = made[int(v)];
  if (dir) return *dir;
  const bool regionOne = v == Variant::kRegionOne;
  dir = fs::path("/dev/shm") / ("kelvor-bench-form-" + std::to_string(int(v)));
  fs::remove_all(*dir);
  fs::create_directories(*dir);
  sim::SimPlatform sim;
  const ProgramOptions options = OptionsFor(v, *dir);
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

// Runs `script` on a copy of the typed contest with the timed devices:
// what they timed.
TimedKeyboard::Times RunTimed(Variant v, const std::function<void(TimedKeyboard&)>& script) {
  const fs::path run = fs::path("/dev/shm") / "kelvor-bench-form-run";
  fs::remove_all(run);
  fs::copy(Typed(v), run, fs::copy_options::recursive);
  sim::SimPlatform sim;
  TimedKeyboard keys(sim.clock);
  TimedDisplay display(keys);
  Devices devices = sim.devices();
  devices.keyboard = &keys;
  devices.display = &display;
  ProgramOptions options = OptionsFor(v, run);
  options.rules = nullptr;       // the contest's own
  keys.Type(" TEST\r\r\r\r\r");  // the setup as offered
  script(keys);
  TypeExit(keys);
  {
    Program p(devices, options);
    RunProgram(p);
  }
  fs::remove_all(run);
  return {keys.whole, keys.echo};
}

void Report(benchmark::State& state, const std::vector<double>& micros, const char* name) {
  state.counters[std::string(name) + "_median_us"] = Quantile(micros, 0.5);
  state.counters[std::string(name) + "_p99_us"] = Quantile(micros, 0.99);
}

void BM_FormKeystroke(benchmark::State& state) {
  const Variant v = Variant(state.range(0));
  Typed(v);
  for (auto _ : state) {
    const TimedKeyboard::Times t = RunTimed(v, [](TimedKeyboard& keys) {
      keys.Type("B\r\r");
      // Half of them in the log (on another band or this one).
      for (int c = 0; c < 300; ++c)
        TypeCountedCall(keys, CallFor('D', c % 2 ? c * 13 : kPrefill + c));
    });
    Report(state, t.echo, "echo");
    Report(state, t.whole, "whole");
    state.SetIterationTime(Quantile(t.echo, 0.5) / 1e6);
  }
}

void BM_FormEnter(benchmark::State& state) {
  const Variant v = Variant(state.range(0));
  Typed(v);
  for (auto _ : state) {
    const TimedKeyboard::Times t = RunTimed(v, [v](TimedKeyboard& keys) {
      for (int c = 0; c < 200; ++c) {
        TypeOne(keys, v == Variant::kRegionOne, kPrefill + c);
        keys.Then([&keys] { keys.counting = true; });
        keys.Type("\r");  // Log contact
        keys.Then([&keys] { keys.counting = false; });
      }
    });
    Report(state, t.whole, "enter");
    state.SetIterationTime(Quantile(t.whole, 0.5) / 1e6);
  }
}

BENCHMARK(BM_FormKeystroke)
    ->DenseRange(0, 2)
    ->ArgName("rules")
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormEnter)
    ->DenseRange(0, 2)
    ->ArgName("rules")
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
