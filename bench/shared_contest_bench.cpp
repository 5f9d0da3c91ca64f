// A contest on a PostgreSQL server (on the loopback interface, every
// commit synced to the disk) against the same on local SQLite files:
//
// BM_LogContactOn: the Enter at "Log contact" to the new entry's band
//   field, through the whole program on the simulated platform, in a
//   contest already holding 1,000 / 10,000 contacts. Store 0 SQLite,
//   1 the server.
// BM_ThreeStations: three processes logging through LogEntry into one
//   contest as fast as they can for KELVOR_BENCH_SECONDS (default 60):
//   contacts per second over all three, and the median and 99th
//   percentile of one contact.
// BM_NewsToScreen: a contact logged by one station until another
//   station's score table shows it (news, dispatch, redraw).
// BM_ServerStatement: one statement's round trip on a workstation's
//   session, as every record read makes it (each under the session's time
//   limit): alone, and ten of them inside one read-only transaction.
//
// Run from a directory on a real disk, e.g.
//   shared_contest_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/live_updates.h"
#include "app/log_entry.h"
#include "base/platform/real/real_clock.h"
#include "base/storage/contest_server.h"
#include "base/storage/pg_backend.h"
#include "base/storage/pg_session.h"
#include "bench_contest.h"
#include "bench_server.h"
#include "contest/core/contest_files.h"
#include "screens/review/main_screen.h"
#include "support/pg_server.h"
#include "support/station_program.h"
#include "tools/import_contest.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

void BM_LogContactOn(benchmark::State& state) {
  const int contacts = int(state.range(0));
  const bool server = state.range(1) != 0;
  const fs::path source = Prefilled(contacts);
  const fs::path run =
      fs::temp_directory_path() / ("kelvor-bench-store-" + std::to_string(contacts));
  static int nextCall = 0;
  constexpr int kPerRun = 200;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<StoreBackend> store = FreshContest(source, run, server);
    std::vector<Clock::time_point> enter(kPerRun), entry(kPerRun);
    state.ResumeTiming();
    RunProgramIn(
        run,
        [&](sim::SimKeyboard& k) {
          TypeSetup(k);
          for (int i = 0; i < kPerRun; ++i) {
            const int c = nextCall++;
            k.Type(std::string(1, kBandCodes[c % kBandCount]) + "\r\r");
            k.Type(CallFor('N', c) + "\r");
            k.Type(GridFor(c * 7) + "\r");
            k.Then([&enter, i] { enter[size_t(i)] = Clock::now(); });
            k.Type("\r");
            k.Then([&entry, i] { entry[size_t(i)] = Clock::now(); });
          }
          TypeExit(k);
        },
        store);
    const std::vector<double> micros = MicrosBetween(enter, entry);
    const double median = Percentile(micros, 0.5);
    state.SetIterationTime(median / 1e6);
    state.counters["median_us"] = median;
    state.counters["p90_us"] = Percentile(micros, 0.9);
    state.counters["max_us"] = Percentile(micros, 1.0);
  }
  fs::remove_all(run);
}
BENCHMARK(BM_LogContactOn)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"contacts", "server"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One logging workstation, as the start-up leaves it, on the real clock.
class Station {
 public:
  Station(const fs::path& dir, std::shared_ptr<StoreBackend> store, const std::string& grid) {
    ProgramOptions options;
    options.dataDir = dir;
    options.store = store;
    options.backupDir = dir / "backup";
    Devices d = sim_.devices();
    d.clock = &clock_;
    p_ = test::OpenStation(d, options, grid);
    // A message (a record another station holds too long) is answered
    // at once, as a busy operator would.
    for (int i = 0; i < 100000; ++i) sim_.keyboard.Type("\r");
  }
  EntryOutcome Log(const std::string& call, const std::string& grid, char band) {
    QsoRecord q{};
    std::memcpy(q.stationGrid, p_->config.stationGrid, 4);
    q.band = band;
    SetText(q.grid, grid);
    SetText(q.call, call);
    q.date = 33571;
    q.time = 1405;
    q.mode = 3;
    SetText(q.stationState, "NC");
    return LogEntry(*p_, q);
  }
  Program& program() { return *p_; }
  sim::SimPlatform& sim() { return sim_; }

 private:
  sim::SimPlatform sim_;
  RealClock clock_;
  std::unique_ptr<Program> p_;
};

double Seconds() {
  if (const char* env = std::getenv("KELVOR_BENCH_SECONDS")) return std::atof(env);
  return 60;
}

void BM_ThreeStations(benchmark::State& state) {
  const bool server = state.range(0) != 0;
  const double seconds = Seconds();
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = fs::temp_directory_path() / "kelvor-bench-three";
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunProgramIn(dir, [](sim::SimKeyboard& k) {
      TypeSetup(k);
      TypeExit(k);
    });
    const std::string uri = server ? ServerCopy(dir) : "";
    int start[2];
    if (pipe(start) != 0) std::abort();
    std::vector<pid_t> children;
    std::vector<int> refused(3, 0);
    for (int s = 0; s < 3; ++s) {
      pid_t pid = fork();
      if (pid == 0) {
        Station station(dir, server ? Connect(uri) : nullptr, s == 2 ? "FM06" : "FM05");
        char go;
        if (read(start[0], &go, 1) != 1) _exit(1);
        std::vector<double> micros;
        uint32_t refusedHere = 0;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        try {
          for (int i = 0; Clock::now() < end; ++i) {
            const auto t0 = Clock::now();
            EntryOutcome o =
                station.Log(CallFor(char('K' + s), i), GridFor(i), kBandCodes[i % kBandCount]);
            if (o == EntryOutcome::kLogged)
              micros.push_back(
                  std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            else
              ++refusedHere;
          }
        } catch (...) {
          _exit(2);  // the parent sees the end of the pipe
        }
        // Each station's figures in a file of its own, read once it has ended.
        FILE* f = std::fopen((dir / ("station" + std::to_string(s))).c_str(), "wb");
        if (!f) _exit(1);
        const uint32_t n = uint32_t(micros.size());
        std::fwrite(&refusedHere, sizeof refusedHere, 1, f);
        std::fwrite(&n, sizeof n, 1, f);
        std::fwrite(micros.data(), sizeof(double), micros.size(), f);
        if (std::fclose(f) != 0) _exit(1);
        _exit(0);
      }
      children.push_back(pid);
    }
    state.ResumeTiming();
    if (write(start[1], "GGG", 3) != 3) std::abort();
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "shared_contest_bench: a station ended early\n");
        std::abort();
      }
    }
    std::vector<double> all;
    uint32_t refusedAll = 0;
    for (int s = 0; s < 3; ++s) {
      FILE* f = std::fopen((dir / ("station" + std::to_string(s))).c_str(), "rb");
      uint32_t r = 0, n = 0;
      if (!f || std::fread(&r, sizeof r, 1, f) != 1 || std::fread(&n, sizeof n, 1, f) != 1)
        std::abort();
      std::vector<double> m(n);
      if (std::fread(m.data(), sizeof(double), n, f) != n) std::abort();
      std::fclose(f);
      refusedAll += r;
      all.insert(all.end(), m.begin(), m.end());
    }
    state.PauseTiming();
    for (int fd : {start[0], start[1]}) close(fd);
    state.counters["contacts_per_s"] = double(all.size()) / seconds;
    state.counters["not_logged"] = refusedAll;
    state.counters["median_ms"] = Percentile(all, 0.5) / 1000;
    state.counters["p99_ms"] = Percentile(all, 0.99) / 1000;
    fs::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ThreeStations)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("server")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The TOTAL line's QSOs on a station's screen.
int ShownTotal(Program& p) { return std::atoi(p.screen.cells.RowText(17, 14, 17).c_str()); }

void BM_NewsToScreen(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "kelvor-bench-news";
  const std::string uri = SetUpOnServer(dir);
  Station logger(dir, Connect(uri), "FM05"), watcher(dir, Connect(uri), "FM05");
  FollowOtherStations(watcher.program());
  ShowScoreTable(watcher.program());
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    if (logger.Log(CallFor('W', i), GridFor(i), 'B') != EntryOutcome::kLogged) std::abort();
    ++i;
    const auto t0 = Clock::now();
    const int want = i;
    while (ShownTotal(watcher.program()) != want) {
      pollfd p{watcher.program().files.records.Server()->NewsDescriptor(), POLLIN, 0};
      poll(&p, 1, 1000);
      watcher.sim().events.Dispatch();
      if (Clock::now() - t0 > std::chrono::seconds(5)) std::abort();
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  fs::remove_all(dir);
}
BENCHMARK(BM_NewsToScreen)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ServerStatement(benchmark::State& state) {
  std::string error;
  auto session = pg::Session::Connect(test::PgServer::Durable().NewDatabase(), error);
  if (!session) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int inTransaction = int(state.range(0));
  const std::string sql = "SELECT $1::int4 + 1";
  for (auto _ : state) {
    if (inTransaction) {
      session->Begin();
      for (int i = 0; i < 10; ++i) session->Run(sql, {pg::Text("41")}, nullptr, true);
      session->Commit();
    } else {
      session->Run(sql, {pg::Text("41")}, nullptr, true);
    }
  }
}
BENCHMARK(BM_ServerStatement)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("ten_in_a_transaction")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
