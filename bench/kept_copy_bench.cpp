// The copy a workstation keeps of a server's contest to start from while
// the server is away (NAME.AWAY), written after each contact it logs and
// each news:
//
// BM_KeepCopy/N: the copy written whole from a contest of N contacts on the
//   server (loopback; the records of the five keyed files read, the file
//   synced and renamed), against BM_LogContact/N, one contact logged
//   through the contest-log service on the same contest.
//
// Run from a directory on a real disk, e.g.
//   kept_copy_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_contest.h"
#include "bench_server.h"
#include "contest/core/kept_copy.h"
#include "contest/logbook/logbook.h"
#include "support/station_program.h"

namespace kelvor {
namespace {

struct OnServer {
  explicit OnServer(int contacts) {
    run = fs::temp_directory_path() / "kelvor-bench-kept-copy";
    options.dataDir = run;
    options.store = FreshContest(Prefilled(contacts), run, true);
    options.backupDir = run / "backup";
    p = test::OpenStation(sim.devices(), options, "FM05");
  }
  ~OnServer() {
    p.reset();
    fs::remove_all(run);
  }
  fs::path run;
  sim::SimPlatform sim;
  ProgramOptions options;
  std::unique_ptr<Program> p;
};

void BM_KeepCopy(benchmark::State& state) {
  OnServer s(int(state.range(0)));
  for (auto _ : state)
    if (KeepContestCopy(*s.p) != 0) state.SkipWithError("copy not written");
}
BENCHMARK(BM_KeepCopy)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_LogContact(benchmark::State& state) {
  OnServer s(int(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    QsoRecord q{};
    std::memcpy(q.stationGrid, s.p->config.stationGrid, 4);
    q.band = 'B';
    SetText(q.grid, GridFor(n));
    SetText(q.call, CallFor('W', 80000 + n++));
    q.date = 33571;
    q.time = 1405;
    q.mode = 3;
    SetText(q.stationState, "NC");
    if (LogContact(s.p->logbook, q, {}).outcome != LogOutcome::kLogged)
      state.SkipWithError("not logged");
  }
}
BENCHMARK(BM_LogContact)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
