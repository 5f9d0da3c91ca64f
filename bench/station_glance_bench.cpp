// The status screen (Shift-F9) of one workstation, open, while another
// workstation of the contest on a loopback server changes band: from the
// other's change (its entry's band told to the server) until the screen
// shows the new band, through the whole program on the simulated
// platform (news on the connection, dispatch, the board read again, the
// window drawn). With busy:1 a third workstation logs contacts as fast
// as it can meanwhile, in a process of its own. Quoted: the median and
// the 99th percentile, against 1 s.
//
//   station_glance_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cstring>

#include "app/band_claim.h"
#include "app/log_entry.h"
#include "app/startup.h"
#include "base/platform/real/real_clock.h"
#include "base/storage/contest_server.h"
#include "bench_contest.h"
#include "bench_server.h"
#include "contest/core/bands.h"
#include "contest/core/modes.h"
#include "support/station_program.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

// Another workstation, in a directory of its own (so a name of its own).
struct Other {
  Other(const fs::path& dir, const std::string& uri) {
    fs::create_directories(dir);
    ProgramOptions options;
    options.dataDir = dir;
    options.store = Connect(uri);
    options.backupDir = dir / "backup";
    options.compareClocks = false;
    Devices d = sim.devices();
    d.clock = &clock;
    p = test::OpenStation(d, options, "FM05");
    for (int i = 0; i < 100000; ++i) sim.keyboard.Type("\r");  // any message answered
  }
  sim::SimPlatform sim;
  RealClock clock;
  std::unique_ptr<Program> p;
};

// A third workstation logging as fast as it can until killed.
pid_t StartLogger(const fs::path& dir, const std::string& uri) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  Other logger(dir, uri);
  for (int i = 0;; ++i) {
    QsoRecord q{};
    std::memcpy(q.stationGrid, logger.p->config.stationGrid, 4);
    q.band = kBands[i % kBandCount].code;
    SetText(q.grid, GridFor(i));
    SetText(q.call, CallFor('K', i));
    q.date = 33571;
    q.time = 1405;
    q.mode = mode::kCw;
    SetText(q.stationState, "NC");
    [[maybe_unused]] const EntryOutcome o = LogEntry(*logger.p, q);
  }
}

// Whether the screen's row of the other workstation shows `band`.
bool Shows(const Program& p, const std::string& room, char band) {
  const std::string label = BandText(BandIndex(band));
  for (int row = 3; row < 23; ++row)
    if (p.screen.cells.RowText(row, 1, 80).find(room) != std::string::npos)
      return p.screen.cells.RowText(row + 1, 1, 80).find(label) != std::string::npos;
  return false;
}

void BM_GlanceRefresh(benchmark::State& state) {
  const bool busy = state.range(0) != 0;
  constexpr int kChanges = 300;
  const fs::path dir = fs::temp_directory_path() / "kelvor-bench-glance";
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunProgramIn(dir, [](sim::SimKeyboard& k) {
    TypeSetup(k);
    TypeExit(k);
  });
  const std::string uri = ServerCopy(dir);  // the contest on the server, as it was set up
  Other other(dir / "other-station", uri);
  const pid_t logger = busy ? StartLogger(dir / "logger", uri) : 0;
  std::vector<Clock::time_point> changed(kChanges), shown(kChanges);
  std::atomic<int> missed = 0;
  for (auto _ : state) {
    sim::SimPlatform sim;
    ProgramOptions options;
    options.dataDir = dir;
    options.store = Connect(uri);
    options.backupDir = dir / "backup";
    options.compareClocks = false;
    Program watcher(sim.devices(), options);
    sim::SimKeyboard& k = sim.keyboard;
    TypeSetup(k);
    k.Type(ShiftFKey(9));
    for (int i = 0; i < kChanges; ++i) {
      const char band = "BCD"[i % 3];
      k.Then([&, i, band] {
        other.p->form.entry.band = band;
        other.p->form.entry.mode = mode::kCw;
        changed[size_t(i)] = Clock::now();
        if (!ClaimBand(*other.p)) std::abort();
        // Until the news is on the watcher's connection.
        pollfd fd{watcher.files.records.Server()->NewsDescriptor(), POLLIN, 0};
        if (poll(&fd, 1, 10000) != 1) std::abort();
      });
      k.Then([&, i, band] {
        shown[size_t(i)] = Clock::now();
        if (!Shows(watcher, "other-station", band)) ++missed;
      });
    }
    k.Type(Key::Char(27));
    TypeExit(k);
    try {
      RunProgram(watcher);
    } catch (const sim::ScriptExhausted& e) {
      std::fprintf(stderr, "script ran out: %s\n", e.what());
      std::abort();
    }
    const std::vector<double> micros = MicrosBetween(changed, shown);
    state.SetIterationTime(Percentile(micros, 0.5) / 1e6);
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
    state.counters["not_shown"] = missed.load();
  }
  if (logger > 0) {
    kill(logger, SIGKILL);
    waitpid(logger, nullptr, 0);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_GlanceRefresh)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("busy")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
