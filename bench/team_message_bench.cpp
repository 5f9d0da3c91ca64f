// A team message from one workstation until another's row 24 shows it:
// the insert and its notification on the server, the news on the
// receiver's connection, the dispatch, the read of the new messages and
// the row written. The server is on the loopback interface with every
// commit synced to the disk; the target is 1 s.
//
// BM_MessageToScreen/busy:0 the server idle but for the two.
// BM_MessageToScreen/busy:1 a third process commits log lines of another
//   contest on the same server as fast as it can meanwhile, each with its
//   news on the channel the receiver listens to.
//
// Counters: median_us, p99_us. Run from a directory on a real disk, e.g.
//   team_message_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <vector>

#include "app/live_updates.h"
#include "app/team_messages.h"
#include "base/platform/real/real_clock.h"
#include "bench_contest.h"
#include "bench_server.h"
#include "contest/core/config_file.h"
#include "support/station_program.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

// A workstation of its own directory (so of its own name) on the real clock.
struct Workstation {
  Workstation(const fs::path& dir, const std::string& uri) {
    fs::create_directories(dir);
    ProgramOptions options;
    options.dataDir = dir;
    options.store = Connect(uri);
    Devices d = sim.devices();
    d.clock = &clock;
    p = test::OpenStation(d, options, "FM05");
  }
  sim::SimPlatform sim;
  RealClock clock;
  std::unique_ptr<Program> p;
};

// Waits for the receiver's news and dispatches it until `shown` holds.
template <class Shown>
void DispatchUntil(Workstation& w, Shown shown) {
  const auto t0 = Clock::now();
  while (!shown()) {
    pollfd fd{w.p->files.records.Server()->NewsDescriptor(), POLLIN, 0};
    poll(&fd, 1, 1000);
    w.sim.events.Dispatch();
    if (Clock::now() - t0 > std::chrono::seconds(10)) std::abort();
  }
}

// Log lines of contest LOAD as fast as the server takes them, until killed.
pid_t StartLoad(const std::string& uri) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::shared_ptr<StoreBackend> store = Connect(uri);
  ContestServer& server = *store->Server();
  for (int i = 0;; ++i) {
    if (server.Begin() != status::kOk ||
        server.AppendLine("LOAD", "line " + std::to_string(i)) != status::kOk ||
        server.Commit() != status::kOk)
      _exit(1);
  }
}

void BM_MessageToScreen(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "kelvor-bench-message";
  const std::string uri = SetUpOnServer(dir);
  Workstation sender(dir / "a", uri), receiver(dir / "b", uri);
  const std::string to = WorkstationName(*receiver.p);
  FollowOtherStations(*receiver.p);
  // The first look notes where the record stands.
  DispatchUntil(receiver, [&] { return receiver.p->outside.lastTeamMessage >= 0; });
  const pid_t load = state.range(0) ? StartLoad(uri) : 0;
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    const std::string text = "QSY 432.2" + std::to_string(i++);
    const auto t0 = Clock::now();
    if (SendTeamMessageTo(*sender.p, to, text) != status::kOk) std::abort();
    DispatchUntil(receiver, [&] {
      return receiver.p->screen.cells.RowText(24).find(": " + text + " ") !=
             std::string::npos;
    });
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  if (load > 0) {
    // A load that stopped early measured nothing of what it claims.
    if (waitpid(load, nullptr, WNOHANG) != 0) {
      state.SkipWithError("the load ended early");
      return;
    }
    kill(load, SIGKILL);
    waitpid(load, nullptr, 0);
  }
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  fs::remove_all(dir);
}
BENCHMARK(BM_MessageToScreen)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("busy")
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
