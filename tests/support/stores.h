// The two stores a test can run on: SQLite files in a fresh directory,
// or a fresh database on the test run's own PostgreSQL server.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "base/storage/pg_backend.h"
#include "base/storage/record_manager.h"
#include "support/harness.h"
#include "support/pg_server.h"

namespace kelvor::test {

// A new session on the server of `uri`; throws (failing the test) when
// there is none.
inline std::shared_ptr<PgBackend> ConnectTo(const std::string& uri) {
  std::string error;
  std::shared_ptr<PgBackend> backend = PgBackend::Connect(uri, error);
  if (!backend) throw std::runtime_error("cannot reach the test server: " + error);
  return backend;
}

enum class StoreKind { kSqlite, kPostgres };

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::kSqlite ? "Sqlite" : "Postgres";
}

// Where one test's keyed files live. Every Manager() is another
// workstation: its own record manager and, on the server, its own session.
class StoreSpace {
 public:
  explicit StoreSpace(StoreKind k)
      : kind(k), uri(k == StoreKind::kPostgres ? PgServer::Get().NewDatabase() : "") {}

  std::unique_ptr<RecordManager> Manager() const {
    if (kind == StoreKind::kSqlite) return std::make_unique<RecordManager>(dir.path());
    return std::make_unique<RecordManager>(ConnectTo(uri));
  }

  // Whether the store holds a keyed file of this name.
  bool Holds(const std::string& name) const {
    if (kind == StoreKind::kSqlite) return std::filesystem::exists(dir / name);
    PositionInfo pos;
    std::string key = name + '\0';
    int16_t st = -1, length = 0;
    Manager()->BtrieveCall(0, st, pos, {}, length, key, 0);
    return st == 0;
  }

  const StoreKind kind;
  TempDir dir;  // also the directory of the local files
  const std::string uri;
};

}  // namespace kelvor::test
