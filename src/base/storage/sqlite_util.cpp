/*
 * Opens and closes SQLite connections, prepares statements and turns result codes into
 * record-manager statuses. Statements have to be finalized before their Database closes, or Close
 * returns false. StatusOf needs an extended code, such as LastCode gives, to recognise a duplicate
 * key.
 */
#include "base/storage/sqlite_util.h"

#include "base/storage/record_manager.h"

namespace kelvor::sqlite_util {

int Database::Open(const std::filesystem::path& path, int flags) {
  Close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
  if (rc != SQLITE_OK) Close();
  return rc;
}

bool Database::Close() {
  if (!db_) return true;
  int rc = sqlite3_close(db_);
  if (rc != SQLITE_OK) sqlite3_close_v2(db_);  // frees it once statements go
  db_ = nullptr;
  return rc == SQLITE_OK;
}

bool Database::Prepare(const std::string& sql, Statement& s) {
  Statement fresh;
  if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, fresh.out(),
                         nullptr) != SQLITE_OK)
    return false;
  // The move swaps, so `fresh` finalizes the old statement on return; a failed prepare leaves `s`
  // untouched.
  s = std::move(fresh);
  return true;
}

int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

int16_t StatusOf(int rc) {
  // Tested before the mask: both codes have the low byte of SQLITE_CONSTRAINT, which would end as
  // kIoError below.
  if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
    return status::kDuplicateKey;
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return status::kOk;
    case SQLITE_FULL:
      return status::kDiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return status::kRecordLocked;
    default:  // damage (corrupt, not a database), I/O, read-only, ...
      return status::kIoError;
  }
}

int16_t StatusOfOpen(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? status::kRecordLocked
                                                            : status::kIoError;
}

}  // namespace kelvor::sqlite_util
