// What the benchmarks on a PostgreSQL server share: a session on it, a
// contest copied onto a new database of the measuring server, and the
// percentiles they quote.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/storage/pg_backend.h"
#include "bench_contest.h"
#include "support/pg_server.h"
#include "tools/import_contest.h"

namespace kelvor {

inline std::shared_ptr<StoreBackend> Connect(const std::string& uri) {
  std::string error;
  std::shared_ptr<StoreBackend> b = PgBackend::Connect(uri, error);
  if (!b) {
    std::fprintf(stderr, "benchmark: %s\n", error.c_str());
    std::exit(1);
  }
  return b;
}

// A new database on the measuring server holding the contest TEST of `local`.
inline std::string ServerCopy(const std::filesystem::path& local) {
  const std::string uri = test::PgServer::Durable().NewDatabase();
  std::ostringstream out, err;
  if (RunImport({"TEST"}, Connect(uri), local, out, err) != 0) {
    std::fprintf(stderr, "benchmark: %s", err.str().c_str());
    std::exit(1);
  }
  return uri;
}

// The contest of `source` copied afresh into `run` and, with `server`,
// onto a new database of the measuring server (its store; null for the
// files), the copy's writes on the disk before anything is measured.
inline std::shared_ptr<StoreBackend> FreshContest(const std::filesystem::path& source,
                                                  const std::filesystem::path& run, bool server) {
  std::filesystem::remove_all(run);
  std::filesystem::copy(source, run, std::filesystem::copy_options::recursive);
  std::shared_ptr<StoreBackend> store = server ? Connect(ServerCopy(run)) : nullptr;
  ::sync();
  return store;
}

// A contest the program set up in a fresh `dir`, kept on a new database of
// the measuring server: that database.
inline std::string SetUpOnServer(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string uri = test::PgServer::Durable().NewDatabase();
  RunProgramIn(
      dir,
      [](sim::SimKeyboard& k) {
        TypeSetup(k);
        TypeExit(k);
      },
      Connect(uri));
  return uri;
}

// Microseconds from each `from` to the `to` of the same index.
template <class TimePoint>
std::vector<double> MicrosBetween(const std::vector<TimePoint>& from,
                                  const std::vector<TimePoint>& to) {
  std::vector<double> micros;
  for (size_t i = 0; i < from.size() && i < to.size(); ++i)
    micros.push_back(std::chrono::duration<double, std::micro>(to[i] - from[i]).count());
  return micros;
}

// The value at fraction q (0..1) of the sorted values.
inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

}  // namespace kelvor
