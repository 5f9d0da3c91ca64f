// The built program's private memory at the logging screen, on a
// pseudo-terminal, with a contest of 0, 4,000 and 16,000 contacts on local
// files and no device option: what a run costs that neither a radio nor a
// server needs, and what each contact adds.
//
// Reported (kB, from /proc/PID/smaps_rollup once the logging screen is
// up): private_dirty, the pages the program wrote (its heap, the data of
// the libraries it maps), and private_clean, the file pages only it maps.
// The growth per contact is the difference of two rows over their
// contacts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_contest.h"
#include "pty_bench.h"

namespace kelvor {
namespace {

// One field of /proc/PID/smaps_rollup, in kB; -1 when it is not there.
double RollupKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string name; in >> name;) {
    double kb = 0;
    if (name == field + ":" && in >> kb) return kb;
    in.ignore(1 << 10, '\n');
  }
  return -1;
}

void BM_PrivateMemoryAtTheLoggingScreen(benchmark::State& state) {
  const fs::path contest = Prefilled(int(state.range(0)));
  double dirty = 0, clean = 0;
  for (auto _ : state) {
    bench::LoggingProgram run("--keyer none", contest);
    if (!run.ready) {
      state.SkipWithError("the logging screen did not come up");
      return;
    }
    dirty = RollupKb(run.program->pid, "Private_Dirty");
    clean = RollupKb(run.program->pid, "Private_Clean");
    run.program->Type("\x1b[21~");  // F10
    if (run.program->WaitForText(25, "Exit to DOS (Y or N)?")) run.program->Type("y");
    run.program->WaitExit();
  }
  state.counters["private_dirty_kB"] = dirty;
  state.counters["private_clean_kB"] = clean;
}
BENCHMARK(BM_PrivateMemoryAtTheLoggingScreen)
    ->Arg(0)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
