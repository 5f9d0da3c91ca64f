// Correcting a logged contact in the log browser, through the whole program
// on the simulated platform, in a contest already holding 1,000 / 10,000
// contacts, on local files on the disk (store 0) or on a PostgreSQL server
// on the loopback interface (store 1, every commit synced). Measured: the
// time from the Y at "Correct this contact?" until the browser waits for
// the next key with the page drawn again: the journal lines, the log
// record replaced, the counts taken from the old contact's square and
// given to the new one's, the score table and the page. Each run corrects
// the same contact 100 times, its grid square to and fro, so that it moves
// in the log each time and the masks change.
//
// Run from a directory on a real disk, e.g.
//   correction_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_contest.h"
#include "bench_server.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCorrections = 100;

void BM_CorrectContact(benchmark::State& state) {
  const int contacts = int(state.range(0));
  const bool server = state.range(1) != 0;
  const bool details = state.range(2) != 0;
  const fs::path source = Prefilled(contacts, details);
  const fs::path run =
      fs::temp_directory_path() / ("kelvor-bench-correct-" + std::to_string(contacts));
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<StoreBackend> store = FreshContest(source, run, server);
    std::vector<Clock::time_point> yes(kCorrections), drawn(kCorrections);
    state.ResumeTiming();
    RunProgramIn(
        run,
        [&](sim::SimKeyboard& k) {
          TypeSetup(k);
          k.Type(Key::Ext(scan::F1 + 1));  // F2: the browser, on the first contact
          for (int i = 0; i < kCorrections; ++i) {
            k.Type(Key::Ext(scan::F1 + 1));  // F2: into the form
            k.Type("\r\r\r\r\r");          // band, mode, call, date and time kept
            k.Type(i % 2 ? "DM13\r" : "DM12\r");
            k.Then([&yes, i] { yes[size_t(i)] = Clock::now(); });
            k.Type("y");
            k.Then([&drawn, i] { drawn[size_t(i)] = Clock::now(); });
          }
          k.Type(Key::Char(27));  // out of the browser
          TypeExit(k);
        },
        store, details ? std::optional<std::string>("K1OP") : std::nullopt);
    const std::vector<double> micros = MicrosBetween(yes, drawn);
    const double median = Percentile(micros, 0.5);
    state.SetIterationTime(median / 1e6);
    state.counters["median_ms"] = median / 1000;
    state.counters["p99_ms"] = Percentile(micros, 0.99) / 1000;
    state.counters["max_ms"] = Percentile(micros, 1.0) / 1000;
  }
  fs::remove_all(run);
}

BENCHMARK(BM_CorrectContact)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {0, 1}})
    ->ArgNames({"contacts", "server", "details"})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
