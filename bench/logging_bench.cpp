// Logging a contact through the whole path (insert, log line, score and
// worked-grid records, score table, map, needs line) on the simulated
// platform, into a contest that already holds 1,000 / 10,000 / 100,000
// contacts. Measured: the time from the Enter at "Log contact" to the new
// entry's band field. Every search is by key, so it should not grow.
// Second argument 1: the contest on the disk, where each write waits for
// its sync; 0: on tmpfs, where the syncs cost nothing and what is left is
// the searching, counting and drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_contest.h"
#include "tools/run_export.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kContactsPerRun = 200;

void BM_LogContact(benchmark::State& state) {
  const int contacts = int(state.range(0));
  const bool onDisk = state.range(1) != 0;
  const bool details = state.range(2) != 0;
  const fs::path source = Prefilled(contacts, details);
  const fs::path run = (onDisk ? fs::temp_directory_path() : fs::path("/dev/shm")) /
                       ("kelvor-bench-run-" + std::to_string(contacts));
  static int nextCall = 0;
  std::vector<double> micros;

  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(run);
    fs::copy(source, run, fs::copy_options::recursive);
    ::sync();  // the copy's writes are not the first contacts' to wait for
    micros.clear();
    std::vector<Clock::time_point> enter(kContactsPerRun), entry(kContactsPerRun);
    state.ResumeTiming();

    RunProgramIn(run, [&](sim::SimKeyboard& k) {
      TypeSetup(k);
      for (int i = 0; i < kContactsPerRun; ++i) {
        const int c = nextCall++;
        k.Type(std::string(1, kBandCodes[c % kBandCount]) + "\r\r");  // band, mode
        k.Type(CallFor('N', c) + "\r");
        k.Type(GridFor(c * 7) + "\r");
        k.Then([&enter, i] { enter[size_t(i)] = Clock::now(); });
        k.Type("\r");  // Log contact
        k.Then([&entry, i] { entry[size_t(i)] = Clock::now(); });
      }
      TypeExit(k);
    }, nullptr, details ? std::optional<std::string>("K1OP") : std::nullopt);
    for (int i = 0; i < kContactsPerRun; ++i)
      micros.push_back(
          std::chrono::duration<double, std::micro>(entry[size_t(i)] - enter[size_t(i)]).count());
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    state.SetIterationTime(median / 1e6);
    state.counters["median_us"] = median;
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    state.counters["max_us"] = micros.back();
  }
  fs::remove_all(run);
}

// A start of the program on a contest of 50,000 contacts, with and without
// details on every line, up to the logging screen and out again: what the
// start-up's look at the log and its text costs.
void BM_StartUp(benchmark::State& state) {
  const bool details = state.range(0) != 0;
  const fs::path source = Prefilled(50000, details);
  for (auto _ : state) {
    const auto from = Clock::now();
    RunProgramIn(source, [](sim::SimKeyboard& k) {
      TypeSetup(k);
      TypeExit(k);
    }, nullptr, details ? std::optional<std::string>("K1OP") : std::nullopt);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - from).count());
  }
}

// The ADIF export of the same 50,000 contacts, as `kelvor --export adif`
// runs it: the contest read and the file written.
void BM_ExportAdif(benchmark::State& state) {
  const fs::path source = Prefilled(50000, state.range(0) != 0);
  const fs::path here = fs::current_path();
  fs::current_path(source);
  for (auto _ : state) {
    std::ostringstream out, err;
    const auto from = Clock::now();
    if (RunExport({"adif", "TEST"}, out, err) != 0) {
      std::fprintf(stderr, "export: %s\n", err.str().c_str());
      std::abort();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - from).count());
  }
  fs::current_path(here);
}

BENCHMARK(BM_ExportAdif)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("details")
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StartUp)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("details")
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LogContact)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}, {0, 1}})
    ->ArgNames({"contacts", "disk", "details"})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
