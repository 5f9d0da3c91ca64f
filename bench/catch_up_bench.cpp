// Contacts logged while the server is away, and their catch-up:
//
// BM_CatchUp: one workstation on a contest of 1,000 contacts on the server
//   (loopback, every commit synced to the disk) logs 100 contacts through
//   LogEntry with the server stopped (each synced to the waiting journal);
//   the server is started again, and the time is taken from the moment it
//   accepts connections until all 100 are committed: the connection made
//   again in the background, taken over, and the contacts sent in order,
//   each its own transaction. The target is 2 s. Here the first look at
//   the news descriptor after the start begins the background connection;
//   in the running program a try already under way when the server comes
//   back repeats once a second, which may add up to 1 s. `keep_us` is the median
//   of one contact kept while the server is away (Enter to the next entry
//   in LogEntry).
//
// Run from a directory on a real disk, e.g.
//   catch_up_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "app/log_entry.h"
#include "app/waiting_contacts.h"
#include "base/storage/contest_server.h"
#include "bench_contest.h"
#include "bench_server.h"
#include "support/pg_server.h"
#include "support/station_program.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaiting = 100;

void BM_CatchUp(benchmark::State& state) {
  const fs::path source = Prefilled(1000);
  const fs::path run = fs::temp_directory_path() / "kelvor-bench-catch-up";
  test::PgServer& server = test::PgServer::Durable();
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<StoreBackend> store = FreshContest(source, run, true);
    sim::SimPlatform sim;
    ProgramOptions options;
    options.dataDir = run;
    options.store = store;
    options.backupDir = run / "backup";
    std::unique_ptr<Program> p = test::OpenStation(sim.devices(), options, "FM05");
    server.Stop(true);
    std::vector<Clock::time_point> enter(kWaiting), entry(kWaiting);
    for (int i = 0; i < kWaiting; ++i) {
      QsoRecord q{};
      std::memcpy(q.stationGrid, p->config.stationGrid, 4);
      q.band = 'B';
      SetText(q.grid, GridFor(i));
      SetText(q.call, CallFor('N', 90000 + i));
      q.date = 33571;
      q.time = 1405;
      q.mode = 3;
      SetText(q.stationState, "NC");
      enter[size_t(i)] = Clock::now();
      if (LogEntry(*p, q) != EntryOutcome::kWaiting) state.SkipWithError("not kept");
      entry[size_t(i)] = Clock::now();
    }
    server.Start();
    state.ResumeTiming();
    const Clock::time_point back = Clock::now();
    ContestServer& s = *p->files.records.Server();
    for (int tries = 0; tries < 50 && !p->logbook.waiting.empty(); ++tries) {
      pollfd news{s.NewsDescriptor(), POLLIN, 0};
      if (news.fd >= 0) poll(&news, 1, 10000);
      std::vector<std::string> names;
      s.ReadNews(names);
      SendWaitingContacts(*p);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - back).count();
    state.SetIterationTime(seconds);
    if (!p->logbook.waiting.empty()) state.SkipWithError("contacts still waiting");
    state.counters["all_in_s"] = seconds;
    state.counters["keep_us"] = Percentile(MicrosBetween(enter, entry), 0.5);
  }
  fs::remove_all(run);
}
BENCHMARK(BM_CatchUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
