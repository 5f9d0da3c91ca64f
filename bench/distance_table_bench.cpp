// The score table after a contact: under the grid-square rules it reads
// one score record; under distance rules it reads the log and its details
// side by side and scores every contact. The argument is the number of
// contacts, logged through the contest-log service with details as the
// Region 1 form gives them; the ratio of the two medians is the cost.
//
//   distance_table_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "app/logging_script.h"
#include "base/platform/sim/sim_platform.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "contest/logbook/logbook.h"
#include "screens/review/main_screen.h"
#include "support/station_program.h"

namespace kelvor {
namespace {

namespace fs = std::filesystem;

struct Contest {
  sim::SimPlatform sim;
  fs::path dir;
  std::unique_ptr<Program> p;
};

// JO60LJ's log: calls in squares within a few hundred km, 144 MHz for
// three contacts in four, each call once per band.
Contest& Made(int contacts) {
  static std::map<int, std::unique_ptr<Contest>> made;
  if (auto it = made.find(contacts); it != made.end()) return *it->second;
  auto c = std::make_unique<Contest>();
  c->dir = fs::path("/dev/shm") / ("kelvor-distance-" + std::to_string(contacts));
  fs::remove_all(c->dir);
  fs::create_directories(c->dir);
  ProgramOptions options;
  options.dataDir = c->dir;
  c->p = test::OpenStation(c->sim.devices(), options, "JO60");
  Program& p = *c->p;
  SetText(p.config.stationSubsquare, "LJ");
  static const char kBands[] = "BBBBBBDDE";
  for (int i = 0; i < contacts; ++i) {
    const uint32_t h = uint32_t(i) * 2654435761u;
    const std::string grid = {char('I' + int(h >> 8) % 3), char('N' + int(h >> 10) % 2),
                              char('0' + int(h >> 12) % 10), char('0' + int(h >> 16) % 10)};
    const QsoRecord q = test::MakeQso("JO60", kBands[h % 9], grid, "OK" + std::to_string(i), 46148,
                                      int16_t(1400 + i % 60), mode::kSsb, "  ");
    ContactDetails d;
    d.reportSent = d.reportReceived = "59";
    d.serialSent = i + 1;
    d.serialReceived = int32_t(h % 900) + 1;
    d.locator = grid + char('A' + h % 24) + char('A' + (h >> 5) % 24);
    d.ownLocator = "JO60LJ";
    if (LogContact(p.logbook, q, d).outcome != LogOutcome::kLogged) std::abort();
  }
  return *(made[contacts] = std::move(c));
}

void BM_ScoreTable(benchmark::State& state, const char* rules) {
  Program& p = *Made(int(state.range(0))).p;
  SetRules(p.config, *RulesNamed(rules));
  for (auto _ : state) ShowScoreTable(p);
}
BENCHMARK_CAPTURE(BM_ScoreTable, grid_squares, "ARRL-VHF")
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScoreTable, distance, "IARU-R1")->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
