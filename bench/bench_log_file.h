// A log file of many contacts for the storage benchmarks: made by the
// record manager, then filled in one transaction through the same key
// encoding, since a hundred thousand inserts through it would each sync.
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <span>
#include <string>

#include "base/storage/file_layout.h"
#include "base/storage/key_codec.h"
#include "base/storage/record_manager.h"
#include "bench_files.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/records.h"

namespace kelvor {

// Makes `name` in `dir` through `rm` (replacing an old one) with contacts
// make(0) .. make(contacts-1), which must differ in key 0.
inline void MakeFilledLog(RecordManager& rm, const std::filesystem::path& dir,
                          const std::string& name, int contacts,
                          QsoRecord (*make)(int) = Contact) {
  std::filesystem::remove(dir / name);
  std::string layout = LogFileSpec();
  int16_t st = -1, length = int16_t(layout.size());
  std::string key = name;
  PositionInfo work;
  rm.BtrieveCall(op::kCreate, st, work, {reinterpret_cast<uint8_t*>(layout.data()), layout.size()},
                 length, key, 0);
  Require(st == 0, "create");
  FileLayout fs;
  Require(
      ParseFileLayout({reinterpret_cast<const uint8_t*>(layout.data()), layout.size()}, fs) == 0,
      "layout");

  sqlite3* db = nullptr;
  Require(sqlite3_open((dir / name).c_str(), &db) == SQLITE_OK, "open");
  sqlite3_stmt* ins = nullptr;
  Require(sqlite3_prepare_v2(db, "INSERT INTO records(data, k0, k1) VALUES(?1, ?2, ?3)", -1, &ins,
                             nullptr) == SQLITE_OK,
          "prepare");
  Require(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
  for (int i = 0; i < contacts; ++i) {
    QsoRecord q = make(i);
    std::span<const uint8_t> rec(reinterpret_cast<const uint8_t*>(&q), sizeof q);
    std::string k0 = IndexKeyOfRecord(fs.keys[0], rec), k1 = IndexKeyOfRecord(fs.keys[1], rec);
    sqlite3_bind_blob(ins, 1, &q, sizeof q, SQLITE_STATIC);
    sqlite3_bind_blob(ins, 2, k0.data(), int(k0.size()), SQLITE_STATIC);
    sqlite3_bind_blob(ins, 3, k1.data(), int(k1.size()), SQLITE_STATIC);
    Require(sqlite3_step(ins) == SQLITE_DONE, "fill");
    sqlite3_reset(ins);
  }
  Require(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
  sqlite3_finalize(ins);
  sqlite3_close(db);
}

}  // namespace kelvor
