// Keyed files as SQLite databases: a table of records with one blob column
// per key, each under a unique index, and a one-row table that marks the
// file as ours and keeps its layout.
//
// Durability: rollback journal (deleted at the end of every transaction,
// so nothing is left beside a closed file) and full syncs; every write is
// its own transaction. Several processes share a file through SQLite's own
// file locks and a busy timeout.
#include "base/storage/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/storage/key_codec.h"
#include "base/storage/record_manager.h"
#include "base/storage/sqlite_util.h"

namespace kelvor {
namespace {

using namespace sqlite_util;

constexpr int kFormat = 1;
constexpr int kBusyMilliseconds = 5000;

std::string KeyColumn(int k) { return "k" + std::to_string(k); }

const char* SeekSql(Seek how) {
  switch (how) {
    case Seek::kEqual:
      return " = ?1";
    case Seek::kGreater:
      return " > ?1 ORDER BY {k} LIMIT 1";
    case Seek::kGreaterOrEqual:
      return " >= ?1 ORDER BY {k} LIMIT 1";
    case Seek::kLess:
      return " < ?1 ORDER BY {k} DESC LIMIT 1";
    case Seek::kLessOrEqual:
      return " <= ?1 ORDER BY {k} DESC LIMIT 1";
    case Seek::kFirst:
      return " IS NOT NULL ORDER BY {k} LIMIT 1";
    case Seek::kLast:
      return " IS NOT NULL ORDER BY {k} DESC LIMIT 1";
  }
  return "";
}

std::string Replace(std::string s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
  return s;
}

std::string_view BlobView(sqlite3_stmt* s, int column) {
  const void* p = sqlite3_column_blob(s, column);
  return {static_cast<const char*>(p), size_t(sqlite3_column_bytes(s, column))};
}

void BindBlob(sqlite3_stmt* s, int index, std::string_view bytes) {
  // A zero-length key still has to be a blob, never NULL.
  sqlite3_bind_blob(s, index, bytes.empty() ? "" : bytes.data(), int(bytes.size()),
                    SQLITE_TRANSIENT);
}

// Before anything is read: a file from elsewhere must not run code
// through its schema, and a busy file is waited for.
void Harden(sqlite3* db) {
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// How every write of ours reaches the disk.
int16_t Configure(sqlite3* db) {
  for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
    int rc = Exec(db, pragma);
    if (rc != SQLITE_OK) return StatusOf(rc);
  }
  return status::kOk;
}

class SqliteStore final : public RecordStore {
 public:
  SqliteStore(Database db, FileLayout layout, bool openedReadOnly)
      : db_(std::move(db)), layout_(std::move(layout)), openedReadOnly_(openedReadOnly) {}

  // Prepares what every operation needs; a file whose tables do not fit
  // is not one of ours.
  int16_t Prepare() {
    const size_t keys = layout_.keys.size();
    std::string cols, params, sets;
    for (size_t k = 0; k < keys; ++k) {
      cols += ", " + KeyColumn(int(k));
      params += ", ?" + std::to_string(k + 2);
      sets += ", " + KeyColumn(int(k)) + " = ?" + std::to_string(k + 2);
    }
    if (!db_.Prepare("INSERT INTO records(data" + cols + ") VALUES(?1" + params + ")", insert_) ||
        !db_.Prepare(
            "UPDATE records SET data = ?1" + sets + " WHERE id = ?" + std::to_string(keys + 2),
            update_) ||
        !db_.Prepare("DELETE FROM records WHERE id = ?1", delete_) ||
        !db_.Prepare("SELECT " + cols.substr(2) + " FROM records WHERE id = ?1", indexKeys_))
      return status::kIoError;
    find_.resize(keys);
    read_.resize(keys);
    for (size_t k = 0; k < keys; ++k) {
      const std::string col = KeyColumn(int(k));
      if (!db_.Prepare("SELECT id, data, " + col + " FROM records WHERE id = ?1", read_[k]))
        return status::kIoError;
      for (int how = 0; how < kSeeks; ++how) {
        std::string sql = "SELECT id, data, " + col + " FROM records WHERE " + col +
                          Replace(SeekSql(Seek(how)), "{k}", col);
        if (!db_.Prepare(sql, find_[k][size_t(how)])) return status::kIoError;
      }
    }
    return status::kOk;
  }

  const FileLayout& Layout() const override { return layout_; }

  int16_t Find(int key, Seek how, std::string_view indexKey, StoredRecord& out) override {
    Statement& s = find_[size_t(key)][size_t(how)];
    Use use(s);
    if (how != Seek::kFirst && how != Seek::kLast) BindBlob(s.get(), 1, indexKey);
    return Fetch(s, how == Seek::kEqual ? status::kKeyNotFound : status::kEndOfFile, out);
  }

  int16_t Read(int64_t id, int key, StoredRecord& out) override {
    Statement& s = read_[size_t(key)];
    Use use(s);
    sqlite3_bind_int64(s.get(), 1, id);
    return Fetch(s, status::kKeyNotFound, out);
  }

  int16_t Insert(std::span<const uint8_t> record, const std::vector<std::string>& indexKeys,
                 int64_t& id) override {
    Use use(insert_);
    BindRecord(insert_, record, indexKeys);
    int rc = sqlite3_step(insert_.get());
    if (rc != SQLITE_DONE) return StatusOf(rc);
    id = sqlite3_last_insert_rowid(db_.get());
    return status::kOk;
  }

  int16_t Update(int64_t id, std::span<const uint8_t> record,
                 const std::vector<std::string>& indexKeys) override {
    Use use(update_);
    BindRecord(update_, record, indexKeys);
    sqlite3_bind_int64(update_.get(), int(indexKeys.size()) + 2, id);
    int rc = sqlite3_step(update_.get());
    if (rc != SQLITE_DONE) return StatusOf(rc);
    return sqlite3_changes(db_.get()) == 1 ? status::kOk : status::kKeyNotFound;
  }

  int16_t Delete(int64_t id) override {
    Use use(delete_);
    sqlite3_bind_int64(delete_.get(), 1, id);
    int rc = sqlite3_step(delete_.get());
    if (rc != SQLITE_DONE) return StatusOf(rc);
    return sqlite3_changes(db_.get()) == 1 ? status::kOk : status::kKeyNotFound;
  }

  // SQLite's integrity check reads every page and finds every record in
  // each index (its quick check does not look at the indexes, and an index
  // cut short by a byte passes it); then every record's length and index
  // bytes are held against its data, which SQLite knows nothing about;
  // then a write is begun and taken back: a header that forbids writing
  // (its write version byte flipped) reads well and fails only the first
  // contact, so a file that cannot be written is damaged too.
  int16_t Check() override {
    const int16_t st = CheckRecords();
    return st == status::kOk ? CheckWritable() : st;
  }

  int16_t CheckRecords() {
    Statement check, records;
    if (!db_.Prepare("PRAGMA integrity_check(1)", check)) return StatusOf(db_.LastCode());
    {
      Use use(check);
      int rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? status::kIoError : StatusOf(rc);
      const unsigned char* text = sqlite3_column_text(check.get(), 0);
      if (!text || std::string(reinterpret_cast<const char*>(text)) != "ok")
        return status::kIoError;
    }
    std::string cols;
    for (size_t k = 0; k < layout_.keys.size(); ++k) cols += ", " + KeyColumn(int(k));
    if (!db_.Prepare("SELECT data" + cols + " FROM records", records))
      return StatusOf(db_.LastCode());
    Use use(records);
    for (;;) {
      int rc = sqlite3_step(records.get());
      if (rc == SQLITE_DONE) return status::kOk;
      if (rc != SQLITE_ROW) return StatusOf(rc);
      std::string_view data = BlobView(records.get(), 0);
      if (data.size() != size_t(layout_.recordLength)) return status::kIoError;
      std::span<const uint8_t> record(reinterpret_cast<const uint8_t*>(data.data()), data.size());
      for (size_t k = 0; k < layout_.keys.size(); ++k)
        if (IndexKeyOfRecord(layout_.keys[k], record) != BlobView(records.get(), int(k) + 1))
          return status::kIoError;
    }
  }

  // A write that changes no row, taken back. A file this process may
  // not write is opened read-only; that is the permission check's to
  // say, and a reader (the export) still reads it.
  int16_t CheckWritable() {
    if (openedReadOnly_) return status::kOk;
    int rc = Exec(db_.get(), "BEGIN");
    if (rc == SQLITE_OK) rc = Exec(db_.get(), "UPDATE kelvor_file SET format = format WHERE 0");
    const int end = Exec(db_.get(), "ROLLBACK");
    return StatusOf(rc != SQLITE_OK ? rc : end);
  }

  int16_t AllRecords(int key, std::vector<std::string>& records) override {
    Statement all;
    const std::string col = KeyColumn(key);
    if (!db_.Prepare("SELECT data FROM records ORDER BY " + col, all))
      return StatusOf(db_.LastCode());
    Use use(all);
    records.clear();
    for (;;) {
      const int rc = sqlite3_step(all.get());
      if (rc == SQLITE_DONE) return status::kOk;
      if (rc != SQLITE_ROW) return StatusOf(rc);
      records.emplace_back(BlobView(all.get(), 0));
    }
  }

  int16_t AllKeys(int key, std::vector<std::string>& indexKeys) override {
    Statement all;
    const std::string col = KeyColumn(key);
    if (!db_.Prepare("SELECT " + col + " FROM records ORDER BY " + col, all))
      return StatusOf(db_.LastCode());
    Use use(all);
    indexKeys.clear();
    for (;;) {
      const int rc = sqlite3_step(all.get());
      if (rc == SQLITE_DONE) return status::kOk;
      if (rc != SQLITE_ROW) return StatusOf(rc);
      indexKeys.emplace_back(BlobView(all.get(), 0));
    }
  }

  int16_t IndexKeys(int64_t id, std::vector<std::string>& indexKeys) override {
    Use use(indexKeys_);
    sqlite3_bind_int64(indexKeys_.get(), 1, id);
    int rc = sqlite3_step(indexKeys_.get());
    if (rc == SQLITE_DONE) return status::kKeyNotFound;
    if (rc != SQLITE_ROW) return StatusOf(rc);
    indexKeys.clear();
    for (size_t k = 0; k < layout_.keys.size(); ++k)
      indexKeys.emplace_back(BlobView(indexKeys_.get(), int(k)));
    return status::kOk;
  }

 private:
  static constexpr int kSeeks = int(Seek::kLast) + 1;

  void BindRecord(Statement& s, std::span<const uint8_t> record,
                  const std::vector<std::string>& indexKeys) {
    BindBlob(s.get(), 1,
             {reinterpret_cast<const char*>(record.data()), size_t(layout_.recordLength)});
    for (size_t k = 0; k < indexKeys.size(); ++k) BindBlob(s.get(), int(k) + 2, indexKeys[k]);
  }

  int16_t Fetch(Statement& s, int16_t none, StoredRecord& out) {
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return none;
    if (rc != SQLITE_ROW) return StatusOf(rc);
    std::string_view data = BlobView(s.get(), 1);
    // A record of another length is damage, not something to hand out.
    if (data.size() != size_t(layout_.recordLength)) return status::kIoError;
    out.id = sqlite3_column_int64(s.get(), 0);
    out.data.assign(data);
    out.indexKey.assign(BlobView(s.get(), 2));
    return status::kOk;
  }

  Database db_;
  FileLayout layout_;
  bool openedReadOnly_;
  Statement insert_, update_, delete_, indexKeys_;
  std::vector<std::array<Statement, kSeeks>> find_;
  std::vector<Statement> read_;
};

// The file is ours when it holds our marker row, a layout that
// reads, the records table and exactly our indexes, and nothing that runs
// on its own (triggers).
int16_t ReadMarker(Database& db, FileLayout& layout) {
  Statement s;
  if (!db.Prepare("SELECT format, layout FROM kelvor_file", s)) return StatusOfOpen(db.LastCode());
  Use use(s);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return StatusOfOpen(rc);
  if (sqlite3_column_int(s.get(), 0) != kFormat) return status::kIoError;
  std::string_view raw = BlobView(s.get(), 1);
  if (ParseFileLayout({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()}, layout) != 0)
    return status::kIoError;

  Statement schema;
  if (!db.Prepare("SELECT"
                  " (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'records'),"
                  " (SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'),"
                  " (SELECT count(*) FROM sqlite_schema WHERE type = 'index'"
                  "   AND tbl_name = 'records' AND sql IS NOT NULL)",
                  schema))
    return status::kIoError;
  Use useSchema(schema);
  if (sqlite3_step(schema.get()) != SQLITE_ROW) return status::kIoError;
  if (sqlite3_column_int(schema.get(), 0) != 1 || sqlite3_column_int(schema.get(), 1) != 0 ||
      sqlite3_column_int(schema.get(), 2) != int(layout.keys.size()))
    return status::kIoError;
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    Statement index;
    if (!db.Prepare("SELECT 1 FROM pragma_index_list('records') WHERE name = 'key" +
                        std::to_string(k) + "' AND \"unique\" = 1",
                    index))
      return status::kIoError;
    Use useIndex(index);
    if (sqlite3_step(index.get()) != SQLITE_ROW) return status::kIoError;
  }
  return status::kOk;
}

std::string SchemaSql(const FileLayout& layout) {
  std::string sql =
      "CREATE TABLE kelvor_file(format INTEGER NOT NULL, layout BLOB NOT NULL);"
      "CREATE TABLE records(id INTEGER PRIMARY KEY, data BLOB NOT NULL";
  for (size_t k = 0; k < layout.keys.size(); ++k)
    sql += ", " + KeyColumn(int(k)) + " BLOB NOT NULL";
  sql += ");";
  for (size_t k = 0; k < layout.keys.size(); ++k)
    sql +=
        "CREATE UNIQUE INDEX key" + std::to_string(k) + " ON records(" + KeyColumn(int(k)) + ");";
  return sql;
}

bool Exists(const std::filesystem::path& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

void SyncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// Gives the finished file its name unless that name is taken meanwhile.
int16_t Publish(const std::filesystem::path& temp, const std::filesystem::path& path) {
  if (link(temp.c_str(), path.c_str()) == 0) {
    unlink(temp.c_str());
    return status::kOk;
  }
  if (errno == EEXIST) return status::kFileExists;
  // Filesystems without hard links: a rename that refuses to replace.
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return status::kOk;
  if (errno == EEXIST) return status::kFileExists;
  if (errno != EINVAL && errno != ENOSYS) return status::kCreateError;
  if (Exists(path)) return status::kFileExists;
  return std::rename(temp.c_str(), path.c_str()) == 0 ? status::kOk : status::kCreateError;
}

}  // namespace

namespace sqlite_store {

bool Initialize() { return sqlite3_initialize() == SQLITE_OK; }

int16_t Create(const std::filesystem::path& path, const FileLayout& layout,
               std::span<const uint8_t> rawLayout) {
  if (path.filename().empty()) return status::kCreateError;
  if (Exists(path)) return status::kFileExists;
  // Built under a name of its own and then published whole, so that no
  // other process ever opens a half-made file.
  static int serial = 0;
  std::filesystem::path temp = path;
  temp += ".creating-" + std::to_string(getpid()) + "-" + std::to_string(++serial);

  int16_t st = status::kOk;
  {
    Database db;
    int rc = db.Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc == SQLITE_OK) {
      Harden(db.get());
      st = Configure(db.get());
    }
    if (rc == SQLITE_OK && st == status::kOk) {
      rc = Exec(db.get(), "BEGIN IMMEDIATE;" + SchemaSql(layout));
      Statement marker;
      if (rc == SQLITE_OK && !db.Prepare("INSERT INTO kelvor_file VALUES(?1, ?2)", marker))
        rc = db.LastCode();
      if (rc == SQLITE_OK) {
        Use use(marker);
        sqlite3_bind_int(marker.get(), 1, kFormat);
        sqlite3_bind_blob(marker.get(), 2, rawLayout.data(), int(rawLayout.size()),
                          SQLITE_TRANSIENT);
        rc = sqlite3_step(marker.get()) == SQLITE_DONE ? SQLITE_OK : db.LastCode();
      }
      if (rc == SQLITE_OK) rc = Exec(db.get(), "COMMIT");
    }
    if (rc != SQLITE_OK) st = (rc & 0xff) == SQLITE_FULL ? status::kDiskFull : status::kCreateError;
    if (st == status::kOk && !db.Close()) st = status::kCreateError;
    if (st != status::kOk && st != status::kDiskFull) st = status::kCreateError;
  }
  if (st == status::kOk) st = Publish(temp, path);
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  std::filesystem::path journal = temp;
  journal += "-journal";
  std::filesystem::remove(journal, ec);
  if (st == status::kOk) SyncDirectory(path.parent_path());
  return st;
}

int16_t Open(const std::filesystem::path& path, std::unique_ptr<RecordStore>& store) {
  struct stat st;
  if (path.filename().empty() || stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR || path.filename().empty() ? status::kFileNotFound
                                                                          : status::kIoError;
  if (!S_ISREG(st.st_mode)) return status::kIoError;

  Database db;
  int rc = db.Open(path, SQLITE_OPEN_READWRITE);
  if (rc != SQLITE_OK) return Exists(path) ? status::kIoError : status::kFileNotFound;
  // Before the header is read: read-only here means the system's refusal,
  // not the file's own write version.
  const bool readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
  FileLayout layout;
  // The marker first: nothing is written to a file before it is known to
  // be ours.
  Harden(db.get());
  int16_t result = ReadMarker(db, layout);
  if (result == status::kOk) result = Configure(db.get());
  if (result != status::kOk) return result;
  auto s = std::make_unique<SqliteStore>(std::move(db), std::move(layout), readOnly);
  result = s->Prepare();
  if (result != status::kOk) return result;
  store = std::move(s);
  return status::kOk;
}

}  // namespace sqlite_store
}  // namespace kelvor
