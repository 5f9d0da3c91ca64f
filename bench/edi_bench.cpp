// Writing a Region 1 contest's EDI files: the file of one band made from a
// log already read (WriteEdi), and the whole tool as `kelvor --export edi
// NAME -o DIR` runs it (reading the contest's files and its details,
// scoring, a file per band written atomically). The argument is the
// number of contacts.
//
//   edi_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
// The contest's files go to ./benchdata (or $KELVOR_BENCH_DIR).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "bench_files.h"
#include "bench_log_file.h"
#include "contest/core/config_file.h"
#include "contest/core/contest_files.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "tools/edi.h"
#include "tools/run_export.h"

namespace kelvor {
namespace {

// A Region 1 contest from JO60LJ: 24 hours, three contacts in four on
// 144 MHz and the rest on 432 and 1296, stations within a few hundred km,
// SSB and CW in turn; each call worked once per band.
QsoRecord Region1Contact(int i) {
  static const char kBands[] = "BBBBBBDDE";
  const uint32_t h = uint32_t(i) * 2654435761u;
  QsoRecord q{};
  SetText(q.stationGrid, "JO60");
  q.band = kBands[h % (sizeof kBands - 1)];
  const std::string grid = {char('I' + int(h >> 8) % 3), char('N' + int(h >> 10) % 2),
                            char('0' + int(h >> 12) % 10), char('0' + int(h >> 16) % 10)};
  SetText(q.grid, grid);
  SetText(q.call, "OK" + std::to_string(i));
  const int at = 14 * 60 + int((uint64_t(i) * 24 * 60) / 5000u) % (24 * 60);
  q.date = 46148 + at / (24 * 60);  // 7 May 2026
  q.time = int16_t((at / 60 % 24) * 100 + at % 60);
  q.mode = i % 2 ? mode::kCw : mode::kSsb;
  SetText(q.stationState, "  ");
  return q;
}

ContactDetails Region1Details(int i) {
  const QsoRecord q = Region1Contact(i);
  const uint32_t h = uint32_t(i) * 40503u;
  ContactDetails d;
  d.reportSent = d.reportReceived = q.mode == mode::kCw ? "599" : "59";
  d.serialSent = i + 1;
  d.serialReceived = int32_t(h % 900) + 1;
  d.locator = GetTrimmed(q.grid) + char('A' + h % 24) + char('A' + (h >> 5) % 24);
  d.ownLocator = "JO60LJ";
  return d;
}

const EdiHeader& Header() {
  static const EdiHeader kHeader = {{"TName", "IARU R1"}, {"PSect", "SINGLE"}};
  return kHeader;
}

std::string Contest(int contacts) {
  static std::map<int, std::string> made;
  if (made.count(contacts)) return made[contacts];
  const std::filesystem::path dir = BenchDir();
  const std::string name = "EDI" + std::to_string(contacts);
  ContestConfig c;
  NewContestConfig(c);
  std::memcpy(c.marker, "OK", 2);
  SetText(c.stationGrid, "JO60");
  SetText(c.stationSubsquare, "LJ");
  SetText(c.stationCall, "OK1ABC");
  SetRules(c, *RulesNamed("IARU-R1"));
  std::string block(kConfigFileRecord, ' ');
  std::memcpy(block.data(), &c, sizeof c);
  std::ofstream(dir / (name + ".DT0"), std::ios::binary) << block;
  RecordManager rm(dir);
  MakeFilledLog(rm, dir, name + ".DT2", contacts, Region1Contact);
  std::ofstream text(dir / (name + ".DT5"), std::ios::binary);
  for (int i = 0; i < contacts; ++i)
    text << LineWithDetails(FormatLogLine(Region1Contact(i)), Region1Details(i)) << "\r\n";
  return made[contacts] = name;
}

void BM_EdiFile(benchmark::State& state) {
  ContestLog log;
  log.name = "EDI";
  log.stationCall = "OK1ABC";
  log.stationGrid = "JO60";
  log.stationLocator = "JO60LJ";
  log.rules = RulesNamed("IARU-R1");
  for (int i = 0; i < int(state.range(0)); ++i) {
    ExportQso e;
    std::string why;
    Require(ToExportQso(Region1Contact(i), e, why), "contact");
    e.details = Region1Details(i);
    log.qsos.push_back(e);
  }
  size_t bytes = 0;
  std::ostringstream warnings;
  for (auto _ : state) {
    std::string text, error;
    Require(WriteEdi(log, *EdiBandNamed("144"), Header(), text, error, warnings), "edi");
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_EdiFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_EdiTool(benchmark::State& state) {
  const std::string name = Contest(int(state.range(0)));
  const std::filesystem::path dir = BenchDir(), out = dir / (name + "-edi");
  std::filesystem::create_directories(out);
  Require(chdir(dir.c_str()) == 0, "chdir");
  for (auto _ : state) {
    std::ostringstream o, err;
    Require(RunExport({"edi", name, "-o", out.string(), "--contest-name", "IARU R1", "--section",
                       "SINGLE"},
                      o, err) == 0,
            "export");
  }
}
BENCHMARK(BM_EdiTool)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
