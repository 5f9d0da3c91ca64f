// Owners for SQLite handles and the translation of SQLite's result codes
// into record-manager statuses.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace kelvor::sqlite_util {

class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(s_); }
  Statement(Statement&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Statement& operator=(Statement&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  sqlite3_stmt* get() const { return s_; }
  sqlite3_stmt** out() { return &s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// Resets a statement when the scope ends: a statement left running would
// keep its read transaction, and its file lock, open.
class Use {
 public:
  explicit Use(Statement& s) : s_(s.get()) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  sqlite3_stmt* s_;
};

class Database {
 public:
  Database() = default;
  ~Database() { Close(); }
  Database(Database&& o) noexcept : db_(o.db_) { o.db_ = nullptr; }
  Database& operator=(Database&&) = delete;

  int Open(const std::filesystem::path& path, int flags);
  // False when SQLite could not close the file cleanly.
  bool Close();
  bool Prepare(const std::string& sql, Statement& s);
  int LastCode() const { return sqlite3_extended_errcode(db_); }
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

int Exec(sqlite3* db, const std::string& sql);

// The status of a failed read or write.
int16_t StatusOf(int rc);
// The status of a file that would not open as ours.
int16_t StatusOfOpen(int rc);

}  // namespace kelvor::sqlite_util
