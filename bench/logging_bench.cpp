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
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/calendar.h"
#include "core/program.h"
#include "core/records.h"
#include "platform/sim/sim_platform.h"
#include "storage/record_manager.h"

namespace kelvor {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kContactsPerRun = 200;

void TypeSetup(sim::SimKeyboard& k) {
  k.Type(" ");  // credits
  for (const char* v : {"TEST", "0", "FM05", "NC", "W4ABC"}) {
    k.Type(v);
    k.Type("\r");
  }
}

void TypeExit(sim::SimKeyboard& k) {
  k.Type(Key::Ext(scan::F1 + 9));
  k.Type("y");
}

// Runs the program in `dir` over the keys `script` types.
void RunProgramIn(const fs::path& dir, const std::function<void(sim::SimKeyboard&)>& script) {
  sim::SimPlatform sim;
  ProgramOptions options;
  options.dataDir = dir;
  options.backupDir = dir / "backup";
  script(sim.keyboard);
  Program p(sim.devices(), options);
  try {
    RunProgram(p);
  } catch (const sim::ScriptExhausted& e) {
    std::fprintf(stderr, "script ran out: %s\n", e.what());
    std::abort();
  }
}

// A call sign no other contact has: prefix, digit, three letters.
std::string CallFor(char prefix, int i) {
  std::string c(1, prefix);
  c += char('0' + i % 10);
  i /= 10;
  for (int k = 0; k < 3; ++k, i /= 26) c += char('A' + i % 26);
  return c;
}

std::string GridFor(int i) {
  static const char* const fields[] = {"EM", "EN", "FM", "FN", "FO", "EL"};
  char digits[3] = {char('0' + i % 10), char('0' + (i / 10) % 10), 0};
  return std::string(fields[(i / 100) % 6]) + digits;
}

// The contest's log filled directly through the record manager (on tmpfs,
// where the per-record sync costs nothing), the score and worked-grid
// files rebuilt from it by a start of the program, then the whole family
// copied to the disk the measured runs use.
fs::path Prefilled(int contacts) {
  // Removed when the benchmark program ends.
  static struct Ready : std::map<int, fs::path> {
    ~Ready() {
      for (auto& [n, dir] : *this) fs::remove_all(dir);
    }
  } ready;
  if (auto it = ready.find(contacts); it != ready.end()) return it->second;

  const fs::path build = fs::path("/dev/shm") / ("kelvor-bench-" + std::to_string(contacts));
  fs::remove_all(build);
  fs::create_directories(build);
  RunProgramIn(build, [](sim::SimKeyboard& k) {
    TypeSetup(k);
    TypeExit(k);
  });
  {
    RecordManager records(build);
    PositionInfo log;
    std::string name = "TEST.DT2";
    int16_t status = 0, length = 0;
    records.BtrieveCall(op::kOpen, status, log, {}, length, name, 0);
    const int32_t day = DateToDay(120191);
    for (int i = 0; i < contacts; ++i) {
      QsoRecord q{};
      SetText(q.stationGrid, "FM05");
      q.band = kBandCodes[i % 13];
      SetText(q.grid, GridFor(i / 13));
      SetText(q.call, CallFor(i % 2 ? 'K' : 'W', i));
      q.date = day;
      q.time = int16_t(1400 + i % 60);
      q.mode = uint8_t(1 + i % 4);
      SetText(q.stationState, "NC");
      std::string key;
      length = sizeof q;
      records.BtrieveCall(op::kInsert, status, log, {reinterpret_cast<uint8_t*>(&q), sizeof q},
                          length, key, 0);
      if (status != 0) {
        std::fprintf(stderr, "prefill insert %d: status %d\n", i, status);
        std::abort();
      }
    }
  }
  RunProgramIn(build, [](sim::SimKeyboard& k) {
    TypeSetup(k);
    k.Type("\r");  // the notice of the rebuild
    TypeExit(k);
  });

  const fs::path disk = fs::temp_directory_path() / ("kelvor-bench-" + std::to_string(contacts));
  fs::remove_all(disk);
  fs::copy(build, disk, fs::copy_options::recursive);
  fs::remove_all(build);
  ready[contacts] = disk;
  return disk;
}

void BM_LogContact(benchmark::State& state) {
  const int contacts = int(state.range(0));
  const bool onDisk = state.range(1) != 0;
  const fs::path source = Prefilled(contacts);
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
        k.Type(std::string(1, kBandCodes[c % 13]) + "\r\r");  // band, mode
        k.Type(CallFor('N', c) + "\r");
        k.Type(GridFor(c * 7) + "\r");
        k.Then([&enter, i] { enter[size_t(i)] = Clock::now(); });
        k.Type("\r");  // Log contact
        k.Then([&entry, i] { entry[size_t(i)] = Clock::now(); });
      }
      TypeExit(k);
    });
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

BENCHMARK(BM_LogContact)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->ArgNames({"contacts", "disk"})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
