// What the storage benchmarks share: where their files go, and contacts
// that are distinct by construction.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "contest/core/records.h"

namespace kelvor {

// KELVOR_BENCH_DIR, else ./benchdata (made when missing).
inline std::filesystem::path BenchDir() {
  const char* env = std::getenv("KELVOR_BENCH_DIR");
  std::filesystem::path dir = env ? env : "benchdata";
  std::filesystem::create_directories(dir);
  return std::filesystem::absolute(dir);
}

// Ends the benchmark with a line naming what failed.
inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "benchmark: %s\n", what);
    std::exit(1);
  }
}

// Contacts from four station grids on all bands, distinct by construction.
inline QsoRecord Contact(int i) {
  static const char* stations[] = {"FM05", "FM06", "EM95", "FN20"};
  QsoRecord q{};
  SetText(q.stationGrid, stations[i % 4]);
  q.band = kBandCodes[(i / 4) % kBandCount];
  std::string grid = {char('A' + (i / 52) % 18), char('A' + (i / 936) % 18),
                      char('0' + (i / 7) % 10), char('0' + (i / 3) % 10)};
  SetText(q.grid, grid);
  SetText(q.call, "K" + std::to_string(i * 7919 % 1000003));
  q.date = 33572 + i / 50000;
  q.time = int16_t(i % 2400);
  q.mode = uint8_t(1 + i % 4);
  SetText(q.stationState, "NC");
  return q;
}

}  // namespace kelvor
