// Writing the report page: the page made from a log already read
// (ReportPage), and the whole tool as `kelvor --report NAME -o FILE` runs
// it (reading the contest's files, the page, the atomic write with its
// sync). The argument is the number of contacts; page_bytes is the size
// of the page.
//
//   report_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
// (p99 is the 99th percentile of the repetitions).
// The contest's files go to ./benchdata (or $KELVOR_BENCH_DIR).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "bench_files.h"
#include "bench_log_file.h"
#include "contest/core/config_file.h"
#include "contest/core/modes.h"
#include "tools/contest_log.h"
#include "tools/report_page.h"
#include "tools/run_report.h"

namespace kelvor {
namespace {

// A rover at 300 contacts an hour, 10,000 filling 33 hours (FM05, FM06
// and FM16 eleven hours each; 1,000 the first three in FM05), the bands
// about as busy as in a June contest, the squares within a few hundred
// miles, the modes in turn.
QsoRecord RoverContact(int i) {
  static const char* const stations[] = {"FM05", "FM06", "FM16"};
  static const char kBands[] = "AAAAAABBBBBBBCCDDD9EEFGHIJ";
  const uint32_t h = uint32_t(i) * 2654435761u;
  QsoRecord q{};
  const int minute = int((uint64_t(i) * 33 * 60) / 10000u) % (33 * 60);  // 10,000 in 33 hours
  SetText(q.stationGrid, stations[minute * 3 / (33 * 60)]);
  q.band = kBands[h % (sizeof kBands - 1)];
  const int column = 50 + int(h >> 8) % 7 - 3, row = 125 + int(h >> 12) % 11 - 5;
  const std::string grid = {char('A' + column / 10), char('A' + row / 10), char('0' + column % 10),
                            char('0' + row % 10)};
  SetText(q.grid, grid);
  SetText(q.call, "K" + std::to_string(i));
  const int at = 18 * 60 + minute;
  q.date = 46185 + at / (24 * 60);  // 13 June 2026
  q.time = int16_t((at / 60 % 24) * 100 + at % 60);
  q.mode = kModes[h % std::size(kModes)].number;
  SetText(q.stationState, "NC");
  return q;
}

// The 99th percentile of the repetitions' times (nearest rank).
double P99(const std::vector<double>& v) {
  std::vector<double> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

// The contest's files for `contacts`, made once per size.
std::string Contest(int contacts) {
  static std::map<int, std::string> made;
  if (made.count(contacts)) return made[contacts];
  const std::filesystem::path dir = BenchDir();
  const std::string name = "REPORT" + std::to_string(contacts);
  ContestConfig c;
  NewContestConfig(c);
  std::memcpy(c.marker, "OK", 2);
  SetText(c.stationGrid, "FM05");
  SetText(c.stationState, "NC");
  SetText(c.stationCall, "W4ABC/R");
  std::string block(kConfigFileRecord, ' ');
  std::memcpy(block.data(), &c, sizeof c);
  std::ofstream(dir / (name + ".DT0"), std::ios::binary) << block;
  RecordManager rm(dir);
  MakeFilledLog(rm, dir, name + ".DT2", contacts, RoverContact);
  return made[contacts] = name;
}

void BM_ReportPage(benchmark::State& state) {
  ContestLog log;
  log.name = "REPORT";
  log.stationCall = "W4ABC/R";
  log.stationGrid = "FM05";
  for (int i = 0; i < int(state.range(0)); ++i) {
    ExportQso e;
    std::string why;
    Require(ToExportQso(RoverContact(i), e, why), "contact");
    log.qsos.push_back(e);
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = ReportPage(log, ReportClaim{"ARRL-VHF-JUN", 0});
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(BM_ReportPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("p99", P99);

void BM_ReportTool(benchmark::State& state) {
  const std::string name = Contest(int(state.range(0)));
  const std::filesystem::path dir = BenchDir(), page = dir / (name + ".html");
  Require(chdir(dir.c_str()) == 0, "chdir");
  for (auto _ : state) {
    std::ostringstream out, err;
    Require(RunReport({name, "-o", page.string(), "--contest", "ARRL-VHF-JUN"}, nullptr, out,
                      err) == 0,
            "report");
  }
  state.counters["page_bytes"] = double(std::filesystem::file_size(page));
}
BENCHMARK(BM_ReportTool)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("p99", P99);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
