// The known stations: the partial search the call field makes on every
// keystroke, the keystroke as the operator sees it (echo, and the whole
// key with the panel drawn) with and without the lists, and the start-up
// with a long call history.
//
// - BM_PartialSearch: 100,000 known calls (and a log of 5,000 more), one
//   search of up to 12 calls per keystroke while 4,000 calls (known and
//   not) are typed from their second character on. Each search is timed
//   alone; median, p99 and largest in microseconds.
// - BM_Keystroke: the program on the simulated platform typing 300 calls
//   into the call field of a contest holding 10,000 contacts, with the
//   100,000-call history or without it. echo = from the key read to the
//   display refresh that shows it; whole = from the key read to the next
//   wait (the panel drawn, its marks read from the log). Median and p99.
// - BM_ReadHistory: reading a history file of 100,000 or 1,000,000 lines
//   into the index (the part of the start-up the list adds).
// - BM_StartUp: the whole start-up on the simulated platform, from the
//   options to the band field of a contest holding 10,000 contacts: without
//   lists (0), with the 100,000-line history (1), with an empty list (2:
//   what reading the log's calls adds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_contest.h"
#include "screens/stations/known_stations.h"
#include "screens/stations/partial_check.h"
#include "screens/stations/station_lists.h"
#include "timed_keys.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, const std::vector<double>& micros, const char* name) {
  state.counters[std::string(name) + "_median_us"] = Quantile(micros, 0.5);
  state.counters[std::string(name) + "_p99_us"] = Quantile(micros, 0.99);
  state.counters[std::string(name) + "_max_us"] = Quantile(micros, 1.0);
}

// Calls as a North American contest hears them: a prefix of one or two
// letters (or VE1..VE7), a digit, a suffix of one to three letters.
std::vector<std::string> RealisticCalls(size_t n, unsigned seed) {
  static const char* const kPrefixes[] = {"W",  "K",  "N",  "AA", "AB", "AC", "AD", "AE", "AF",
                                          "AG", "AI", "AJ", "AK", "KA", "KB", "KC", "KD", "KE",
                                          "KF", "KG", "KI", "KJ", "KK", "KN", "KO", "KW", "NA",
                                          "NJ", "NW", "WA", "WB", "WD", "WX", "VE", "VA"};
  std::mt19937 rng(seed);
  std::vector<std::string> calls;
  std::vector<std::string> seen;
  while (calls.size() < n) {
    std::string c = kPrefixes[rng() % (sizeof kPrefixes / sizeof *kPrefixes)];
    c += char('0' + rng() % 10);
    for (size_t k = 0, len = 1 + rng() % 3; k < len; ++k) c += char('A' + rng() % 26);
    if (rng() % 50 == 0) c += "/R";
    calls.push_back(c);
  }
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  std::shuffle(calls.begin(), calls.end(), rng);
  return calls;
}

std::string GridOf(size_t i) { return GridFor(int(i % 600)); }

// A history file of `lines` stations.
fs::path HistoryFile(size_t lines) {
  const fs::path path =
      fs::temp_directory_path() / ("kelvor-bench-history-" + std::to_string(lines) + ".csv");
  if (fs::exists(path)) return path;
  std::vector<std::string> calls = RealisticCalls(lines + lines / 4, 11);
  std::ofstream out(path);
  out << "!!Order!!,Call,Name,Loc1,UserText\n";
  for (size_t i = 0; i < calls.size() && i < lines; ++i)
    out << calls[i] << ",Op" << i % 997 << "," << GridOf(i) << "LL,\"rig " << i % 7
        << ", 100 W\"\n";
  return path;
}

std::shared_ptr<const KnownStations> History(size_t lines) {
  std::string error;
  auto known = ReadStationLists({HistoryFile(lines).string(), ""}, error);
  if (!known) {
    std::fprintf(stderr, "history: %s\n", error.c_str());
    std::abort();
  }
  return known;
}

// What an operator types: calls of the lists, and one in four new.
std::vector<std::string> TypedCalls(const KnownStations& known, size_t n) {
  std::mt19937 rng(5);
  const std::vector<std::string> fresh = RealisticCalls(n, 99);
  std::vector<std::string> calls;
  for (size_t i = 0; i < n; ++i)
    calls.push_back(i % 4 == 3 ? fresh[i]
                               : std::string(known.calls().Call(
                                     uint32_t(rng() % known.calls().size()))));
  return calls;
}

// The texts the call field holds as they are typed, from the second
// character on.
std::vector<std::string> TypedPieces(const KnownStations& known, size_t n) {
  std::vector<std::string> pieces;
  for (const std::string& call : TypedCalls(known, n))
    for (size_t k = 2; k <= call.size(); ++k) pieces.push_back(call.substr(0, k));
  return pieces;
}

void BM_PartialSearch(benchmark::State& state) {
  const auto known = History(100000);
  sim::SimPlatform sim;
  ProgramOptions options;
  options.knownStations = known;
  Program p(sim.devices(), options);
  const std::vector<std::string> logged = RealisticCalls(5000, 23);
  p.logbook.calls.Start(std::vector<std::string_view>(logged.begin(), logged.end()));
  const std::vector<std::string> pieces = TypedPieces(*known, 4000);
  std::vector<double> micros;
  size_t found = 0;
  for (auto _ : state) {
    micros.clear();
    for (const std::string& piece : pieces) {
      const auto t0 = Clock::now();
      const std::vector<std::string> calls = CallsContaining(p, piece, 12);
      micros.push_back(Micros(Clock::now() - t0));
      found += calls.size();
    }
    state.SetIterationTime(Quantile(micros, 0.5) / 1e6);
  }
  benchmark::DoNotOptimize(found);
  state.counters["keystrokes"] = double(pieces.size());
  Report(state, micros, "search");
}
BENCHMARK(BM_PartialSearch)->Iterations(1)->Repetitions(3)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_Keystroke(benchmark::State& state) {
  const bool lists = state.range(0) != 0;
  const fs::path source = Prefilled(10000);
  const fs::path run = fs::path("/dev/shm") / "kelvor-bench-keystroke";
  const auto known = lists ? History(100000) : nullptr;
  const std::vector<std::string> calls = TypedCalls(*History(100000), 300);
  std::vector<double> whole, echo;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(run);
    fs::copy(source, run, fs::copy_options::recursive);
    state.ResumeTiming();
    sim::SimPlatform sim;
    TimedKeyboard keys(sim.clock);
    TimedDisplay display(keys);
    Devices devices = sim.devices();
    devices.keyboard = &keys;
    devices.display = &display;
    ProgramOptions options;
    options.dataDir = run;
    options.backupDir = run / "backup";
    options.knownStations = known;
    TypeSetup(keys);
    keys.Type("B\r\r");
    for (const std::string& call : calls) TypeCountedCall(keys, call);
    TypeExit(keys);
    Program p(devices, options);
    RunProgram(p);
    whole = keys.whole;
    echo = keys.echo;
    state.SetIterationTime(Quantile(whole, 0.5) / 1e6);
  }
  fs::remove_all(run);
  state.counters["keys"] = double(whole.size());
  Report(state, echo, "echo");
  Report(state, whole, "whole");
}
BENCHMARK(BM_Keystroke)->Arg(0)->Arg(1)->ArgName("lists")->Iterations(1)->Repetitions(3)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadHistory(benchmark::State& state) {
  const fs::path path = HistoryFile(size_t(state.range(0)));
  for (auto _ : state) {
    std::string error;
    auto known = ReadStationLists({path.string(), ""}, error);
    benchmark::DoNotOptimize(known);
  }
  state.counters["MB"] = double(fs::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_ReadHistory)->Arg(100000)->Arg(1000000)->ArgName("lines")->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_StartUp(benchmark::State& state) {
  const bool lists = state.range(0) != 0;
  const fs::path source = Prefilled(10000);
  const fs::path run = fs::path("/dev/shm") / "kelvor-bench-startup";
  const fs::path history = HistoryFile(100000);
  const fs::path empty = fs::temp_directory_path() / "kelvor-bench-empty.scp";
  std::ofstream{empty};
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(run);
    fs::copy(source, run, fs::copy_options::recursive);
    sim::SimPlatform sim;
    TypeSetup(sim.keyboard);
    Clock::time_point ready;
    sim.keyboard.Then([&] { ready = Clock::now(); });
    TypeExit(sim.keyboard);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    ProgramOptions options;
    options.dataDir = run;
    options.backupDir = run / "backup";
    if (lists) {
      // 2: an empty check-partial list, the cost of the lists being on
      // (the log's calls read at the start) without a list to read.
      std::string error;
      options.knownStations = state.range(0) == 1
                                  ? ReadStationLists({history.string(), ""}, error)
                                  : ReadStationLists({"", empty.string()}, error);
    }
    Program p(sim.devices(), options);
    RunProgram(p);
    state.SetIterationTime(std::chrono::duration<double>(ready - t0).count());
  }
  fs::remove_all(run);
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->Arg(2)->ArgName("lists")->Iterations(1)->Repetitions(5)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
