// What the logging benchmarks share: the program run over a key script,
// calls and grids that never repeat, and a contest already holding a
// number of contacts.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/startup.h"
#include "base/platform/sim/sim_platform.h"
#include "base/storage/record_manager.h"
#include "contest/core/calendar.h"
#include "contest/core/program.h"
#include "contest/core/records.h"

namespace kelvor {

namespace fs = std::filesystem;

inline void TypeSetup(sim::SimKeyboard& k) {
  k.Type(" ");  // credits
  for (const char* v : {"TEST", "0", "FM05", "NC", "W4ABC"}) {
    k.Type(v);
    k.Type("\r");
  }
}

inline void TypeExit(sim::SimKeyboard& k) {
  k.Type(Key::Ext(scan::F1 + 9));
  k.Type("y");
}

// Runs the program in `dir` (or on `store`) over the keys `script` types.
// With `operatorCall`, an operator is signed in: every contact logged
// carries details.
inline void RunProgramIn(const fs::path& dir, const std::function<void(sim::SimKeyboard&)>& script,
                         std::shared_ptr<StoreBackend> store = nullptr,
                         std::optional<std::string> operatorCall = std::nullopt) {
  sim::SimPlatform sim;
  ProgramOptions options;
  options.operatorCall = operatorCall;
  options.dataDir = dir;
  options.store = store;
  options.backupDir = dir / "backup";
  options.compareClocks = false;  // the simulated clock reads 1991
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
inline std::string CallFor(char prefix, int i) {
  std::string c(1, prefix);
  c += char('0' + i % 10);
  i /= 10;
  for (int k = 0; k < 3; ++k, i /= 26) c += char('A' + i % 26);
  return c;
}

inline std::string GridFor(int i) {
  static const char* const fields[] = {"EM", "EN", "FM", "FN", "FO", "EL"};
  char digits[3] = {char('0' + i % 10), char('0' + (i / 10) % 10), 0};
  return std::string(fields[(i / 100) % 6]) + digits;
}

// The contest's log filled directly through the record manager (on tmpfs,
// where the per-record sync costs nothing), the score and worked-grid
// files rebuilt from it by a start of the program, then the whole family
// copied to the disk the measured runs use.
// With `details`, every contact has details (a frequency, the seconds, an
// operator) in the details file and on its line.
inline fs::path Prefilled(int contacts, bool details = false) {
  // Removed when the benchmark program ends.
  static struct Ready : std::map<int, fs::path> {
    ~Ready() {
      for (auto& [n, dir] : *this) fs::remove_all(dir);
    }
  } ready;
  const int entry = details ? -contacts : contacts;
  if (auto it = ready.find(entry); it != ready.end()) return it->second;

  const std::string tag = std::to_string(contacts) + (details ? "-details" : "");
  const fs::path build = fs::path("/dev/shm") / ("kelvor-bench-" + tag);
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
    PositionInfo detailsFile;
    name = "TEST.DT7";
    if (details) records.BtrieveCall(op::kOpen, status, detailsFile, {}, length, name, 0);
    const int32_t day = DateToDay(120191);
    for (int i = 0; i < contacts; ++i) {
      QsoRecord q{};
      SetText(q.stationGrid, "FM05");
      q.band = kBandCodes[i % kBandCount];
      SetText(q.grid, GridFor(i / kBandCount));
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
      if (!details) continue;
      DetailsRecord d{};
      SetText(d.key, LogKey0(q));
      SetText(d.text, " | SEC=" + std::to_string(i % 60) + " FREQ_HZ=" +
                          std::to_string(144'174'000 + i) + " OPERATOR=K1OP SOURCE=F");
      length = sizeof d;
      records.BtrieveCall(op::kInsert, status, detailsFile,
                          {reinterpret_cast<uint8_t*>(&d), sizeof d}, length, key, 0);
      if (status != 0) {
        std::fprintf(stderr, "prefill details %d: status %d\n", i, status);
        std::abort();
      }
    }
  }
  RunProgramIn(build, [](sim::SimKeyboard& k) {
    TypeSetup(k);
    k.Type("\r");  // the notice of the rebuild
    TypeExit(k);
  });

  const fs::path disk = fs::temp_directory_path() / ("kelvor-bench-" + tag);
  fs::remove_all(disk);
  fs::copy(build, disk, fs::copy_options::recursive);
  fs::remove_all(build);
  ready[entry] = disk;
  return disk;
}

}  // namespace kelvor
