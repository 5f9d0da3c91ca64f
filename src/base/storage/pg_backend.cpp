#include "base/storage/pg_backend.h"

#include <array>

#include "base/storage/record_manager.h"

namespace kelvor {
namespace {

using pg::Bytes;
using pg::Param;
using pg::Result;
using pg::Text;

// Serialises the first creation of the tables by several workstations.
constexpr const char* kSchemaLock = "5422818316734349313";

std::string Table(int32_t file) { return "kelvor_file_" + std::to_string(file); }
std::string KeyColumn(size_t k) { return "k" + std::to_string(k); }
std::string Placeholder(size_t n) { return "$" + std::to_string(n); }

std::string_view View(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A write and the news of it in one statement, so in one transaction: the
// news goes out when the write is committed, and not otherwise.
std::string WithNews(const std::string& write, size_t newsParam) {
  return "WITH w AS (" + write + " RETURNING id) SELECT id, pg_notify('" +
         std::string(pg::Session::kChannel) + "', " + Placeholder(newsParam) + ") FROM w";
}

class PgLocks final : public RecordLocks {
 public:
  PgLocks(pg::Session& s, int32_t file) : s_(s), file_(file) {}
  int16_t Acquire(int64_t id, std::chrono::milliseconds wait) override {
    return s_.Lock(file_, id, wait);
  }
  void Release(int64_t id) override { s_.Unlock(file_, id); }
  bool Holds(int64_t id) const override { return s_.Holds(file_, id); }

 private:
  pg::Session& s_;
  int32_t file_;
};

class PgRecordStore final : public RecordStore {
 public:
  PgRecordStore(pg::Session& s, int32_t file, std::string name, FileLayout layout)
      : s_(s), name_(std::move(name)), layout_(std::move(layout)) {
    const std::string t = Table(file);
    const size_t keys = layout_.keys.size();
    std::string cols, params, sets;
    for (size_t k = 0; k < keys; ++k) {
      cols += ", " + KeyColumn(k);
      params += ", " + Placeholder(k + 2);
      sets += ", " + KeyColumn(k) + " = " + Placeholder(k + 2);
    }
    insert_ =
        WithNews("INSERT INTO " + t + " (data" + cols + ") VALUES ($1" + params + ")", keys + 2);
    update_ = WithNews(
        "UPDATE " + t + " SET data = $1" + sets + " WHERE id = " + Placeholder(keys + 2), keys + 3);
    delete_ = WithNews("DELETE FROM " + t + " WHERE id = $1", 2);
    indexKeys_ = "SELECT " + cols.substr(2) + " FROM " + t + " WHERE id = $1";
    check_ = "SELECT count(*) FROM " + t + " WHERE length(data) <> $1";
    find_.resize(keys);
    read_.resize(keys);
    all_.resize(keys);
    for (size_t k = 0; k < keys; ++k) {
      const std::string c = KeyColumn(k);
      all_[k] = "SELECT " + c + " FROM " + t + " ORDER BY " + c;
      const std::string head = "SELECT id, data, " + c + " FROM " + t;
      read_[k] = head + " WHERE id = $1";
      find_[k][size_t(Seek::kEqual)] = head + " WHERE " + c + " = $1";
      find_[k][size_t(Seek::kGreater)] = head + " WHERE " + c + " > $1 ORDER BY " + c + " LIMIT 1";
      find_[k][size_t(Seek::kGreaterOrEqual)] =
          head + " WHERE " + c + " >= $1 ORDER BY " + c + " LIMIT 1";
      find_[k][size_t(Seek::kLess)] =
          head + " WHERE " + c + " < $1 ORDER BY " + c + " DESC LIMIT 1";
      find_[k][size_t(Seek::kLessOrEqual)] =
          head + " WHERE " + c + " <= $1 ORDER BY " + c + " DESC LIMIT 1";
      find_[k][size_t(Seek::kFirst)] = head + " ORDER BY " + c + " LIMIT 1";
      find_[k][size_t(Seek::kLast)] = head + " ORDER BY " + c + " DESC LIMIT 1";
    }
  }

  const FileLayout& Layout() const override { return layout_; }

  // The server keeps its tables and indexes whole itself, and other
  // stations write while this one looks: a walk along each key would see
  // their inserts between its steps. One statement looks at every record
  // at one moment instead.
  int16_t Check() override {
    Result r;
    int16_t st = s_.Run(check_, {Text(std::to_string(layout_.recordLength))}, &r, true);
    if (st != status::kOk) return st;
    if (r.Rows() != 1) return status::kIoError;
    return r.Int(0, 0) == 0 ? status::kOk : status::kIoError;
  }

  int16_t Find(int key, Seek how, std::string_view indexKey, StoredRecord& out) override {
    std::vector<Param> params;
    if (how != Seek::kFirst && how != Seek::kLast) params.push_back(Bytes(indexKey));
    Result r;
    int16_t st = s_.Run(find_[size_t(key)][size_t(how)], params, &r, true);
    if (st != status::kOk) return st;
    return Fetch(r, how == Seek::kEqual ? status::kKeyNotFound : status::kEndOfFile, out);
  }

  int16_t Read(int64_t id, int key, StoredRecord& out) override {
    const std::string n = std::to_string(id);
    Result r;
    int16_t st = s_.Run(read_[size_t(key)], {Text(n)}, &r, true);
    if (st != status::kOk) return st;
    return Fetch(r, status::kKeyNotFound, out);
  }

  int16_t Insert(std::span<const uint8_t> record, const std::vector<std::string>& indexKeys,
                 int64_t& id) override {
    std::vector<Param> params = RecordParams(record, indexKeys);
    params.push_back(Text(name_));
    Result r;
    int16_t st = s_.Run(insert_, params, &r);
    if (st != status::kOk) return st;
    if (r.Rows() != 1) return status::kIoError;
    id = r.Int(0, 0);
    return status::kOk;
  }

  int16_t Update(int64_t id, std::span<const uint8_t> record,
                 const std::vector<std::string>& indexKeys) override {
    const std::string n = std::to_string(id);
    std::vector<Param> params = RecordParams(record, indexKeys);
    params.push_back(Text(n));
    params.push_back(Text(name_));
    Result r;
    int16_t st = s_.Run(update_, params, &r);
    if (st != status::kOk) return st;
    return r.Rows() == 1 ? status::kOk : status::kKeyNotFound;
  }

  int16_t Delete(int64_t id) override {
    const std::string n = std::to_string(id);
    Result r;
    int16_t st = s_.Run(delete_, {Text(n), Text(name_)}, &r);
    if (st != status::kOk) return st;
    return r.Rows() == 1 ? status::kOk : status::kKeyNotFound;
  }

  int16_t AllKeys(int key, std::vector<std::string>& indexKeys) override {
    Result r;
    int16_t st = s_.Run(all_[size_t(key)], {}, &r, true);
    if (st != status::kOk) return st;
    indexKeys.clear();
    for (int i = 0; i < r.Rows(); ++i) indexKeys.emplace_back(r.Bytes(i, 0));
    return status::kOk;
  }

  int16_t IndexKeys(int64_t id, std::vector<std::string>& indexKeys) override {
    const std::string n = std::to_string(id);
    Result r;
    int16_t st = s_.Run(indexKeys_, {Text(n)}, &r, true);
    if (st != status::kOk) return st;
    if (r.Rows() == 0) return status::kKeyNotFound;
    indexKeys.clear();
    for (size_t k = 0; k < layout_.keys.size(); ++k) indexKeys.emplace_back(r.Bytes(0, int(k)));
    return status::kOk;
  }

 private:
  static constexpr size_t kSeeks = size_t(Seek::kLast) + 1;

  std::vector<Param> RecordParams(std::span<const uint8_t> record,
                                  const std::vector<std::string>& indexKeys) const {
    std::vector<Param> params{Bytes(View(record.first(size_t(layout_.recordLength))))};
    for (const std::string& k : indexKeys) params.push_back(Bytes(k));
    return params;
  }

  int16_t Fetch(const Result& r, int16_t none, StoredRecord& out) const {
    if (r.Rows() == 0) return none;
    std::string_view data = r.Bytes(0, 1);
    // A record of another length is damage, not something to hand out.
    if (data.size() != size_t(layout_.recordLength)) return status::kIoError;
    out.id = r.Int(0, 0);
    out.data.assign(data);
    out.indexKey.assign(r.Bytes(0, 2));
    return status::kOk;
  }

  pg::Session& s_;
  std::string name_;
  FileLayout layout_;
  std::string insert_, update_, delete_, indexKeys_, check_;
  std::vector<std::array<std::string, kSeeks>> find_;
  std::vector<std::string> read_, all_;
};

}  // namespace

std::shared_ptr<PgBackend> PgBackend::Connect(const std::string& conninfo, std::string& error) {
  std::unique_ptr<pg::Session> s = pg::Session::Connect(conninfo, error);
  if (!s) return nullptr;
  return std::shared_ptr<PgBackend>(new PgBackend(std::move(s)));
}

int16_t PgBackend::EnsureSchema() {
  if (schemaReady_) return status::kOk;
  // Inside a transaction of the caller's, this is part of it.
  int16_t st = session_->Begin();
  if (st != status::kOk) return st;
  st = session_->RunScript(
      std::string("SELECT pg_advisory_xact_lock(") + kSchemaLock +
      ");"
      "CREATE TABLE IF NOT EXISTS kelvor_files ("
      " id serial PRIMARY KEY, name text NOT NULL UNIQUE, layout bytea NOT NULL);"
      "CREATE TABLE IF NOT EXISTS kelvor_config ("
      " contest text PRIMARY KEY, record bytea NOT NULL);"
      "CREATE TABLE IF NOT EXISTS kelvor_workstations ("
      " contest text NOT NULL, workstation text NOT NULL, record bytea NOT NULL,"
      " PRIMARY KEY (contest, workstation));"
      "CREATE TABLE IF NOT EXISTS kelvor_log_text ("
      " id bigserial PRIMARY KEY, contest text NOT NULL, line bytea NOT NULL);"
      "CREATE INDEX IF NOT EXISTS kelvor_log_text_contest ON kelvor_log_text (contest, id)");
  if (st == status::kOk) st = session_->Commit();
  if (st != status::kOk) {
    session_->Rollback();
    return st;
  }
  schemaReady_ = true;
  return status::kOk;
}

int16_t PgBackend::Create(const std::string& name, const FileLayout& layout,
                          std::span<const uint8_t> rawLayout) {
  int16_t st = EnsureSchema();
  if (st == status::kOk) st = session_->Begin();
  if (st != status::kOk) return st == status::kNotLoaded ? st : status::kCreateError;
  Result r;
  st = session_->Run("INSERT INTO kelvor_files (name, layout) VALUES ($1, $2) RETURNING id",
                     {Text(name), Bytes(View(rawLayout))}, &r);
  if (st == status::kOk && r.Rows() == 1) {
    const std::string t = Table(int32_t(r.Int(0, 0)));
    std::string sql = "CREATE TABLE " + t + " (id serial PRIMARY KEY, data bytea NOT NULL";
    for (size_t k = 0; k < layout.keys.size(); ++k) sql += ", " + KeyColumn(k) + " bytea NOT NULL";
    sql += ");";
    for (size_t k = 0; k < layout.keys.size(); ++k)
      sql +=
          "CREATE UNIQUE INDEX " + t + "_" + KeyColumn(k) + " ON " + t + " (" + KeyColumn(k) + ");";
    st = session_->RunScript(sql);
  }
  if (st == status::kOk) st = session_->Commit();
  if (st == status::kOk) return st;
  session_->Rollback();
  if (st == status::kDuplicateKey) return status::kFileExists;
  return st == status::kNotLoaded || st == status::kDiskFull ? st : status::kCreateError;
}

int16_t PgBackend::Open(const std::string& name, std::unique_ptr<RecordStore>& store,
                        std::shared_ptr<RecordLocks>& locks) {
  Result r;
  int16_t st =
      session_->Run("SELECT id, layout FROM kelvor_files WHERE name = $1", {Text(name)}, &r, true);
  if (st != status::kOk) return st;
  if (r.Rows() == 0) return status::kFileNotFound;
  const int32_t file = int32_t(r.Int(0, 0));
  std::string_view raw = r.Bytes(0, 1);
  FileLayout layout;
  if (ParseFileLayout({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()}, layout) !=
      status::kOk)
    return status::kIoError;
  store = std::make_unique<PgRecordStore>(*session_, file, name, std::move(layout));
  std::shared_ptr<RecordLocks> shared = locks_[file].lock();
  if (!shared) {
    shared = std::make_shared<PgLocks>(*session_, file);
    locks_[file] = shared;
  }
  locks = shared;
  return status::kOk;
}

int16_t PgBackend::ReadConfig(const std::string& contest, std::string& record) {
  Result r;
  int16_t st = session_->Run("SELECT record FROM kelvor_config WHERE contest = $1", {Text(contest)},
                             &r, true);
  if (st == status::kFileNotFound) return status::kKeyNotFound;  // nothing made yet
  if (st != status::kOk) return st;
  if (r.Rows() == 0) return status::kKeyNotFound;
  record.assign(r.Bytes(0, 0));
  return status::kOk;
}

int16_t PgBackend::WriteConfig(const std::string& contest, std::string_view record) {
  int16_t st = EnsureSchema();
  if (st != status::kOk) return st;
  const std::string news = contest + ".DT0";
  return session_->Run(
      "WITH w AS (INSERT INTO kelvor_config (contest, record) VALUES ($1, $2)"
      " ON CONFLICT (contest) DO UPDATE SET record = EXCLUDED.record RETURNING 1)"
      " SELECT pg_notify('" +
          std::string(pg::Session::kChannel) + "', $3) FROM w",
      {Text(contest), Bytes(record), Text(news)});
}

int16_t PgBackend::ReadWorkstationConfig(const std::string& contest, const std::string& workstation,
                                         std::string& record) {
  Result r;
  int16_t st = session_->Run(
      "SELECT record FROM kelvor_workstations WHERE contest = $1 AND workstation = $2",
      {Text(contest), Text(workstation)}, &r, true);
  // Tables of an older program, or none yet: no workstation has a copy.
  if (st == status::kFileNotFound) return status::kKeyNotFound;
  if (st != status::kOk) return st;
  if (r.Rows() == 0) return status::kKeyNotFound;
  record.assign(r.Bytes(0, 0));
  return status::kOk;
}

int16_t PgBackend::WriteWorkstationConfig(const std::string& contest,
                                          const std::string& workstation, std::string_view record) {
  int16_t st = EnsureSchema();
  if (st != status::kOk) return st;
  return session_->Run(
      "INSERT INTO kelvor_workstations (contest, workstation, record) VALUES ($1, $2, $3)"
      " ON CONFLICT (contest, workstation) DO UPDATE SET record = EXCLUDED.record",
      {Text(contest), Text(workstation), Bytes(record)});
}

int16_t PgBackend::AppendLine(const std::string& contest, const std::string& line) {
  int16_t st = EnsureSchema();
  if (st != status::kOk) return st;
  const std::string news = contest + ".DT5";
  return session_->Run(WithNews("INSERT INTO kelvor_log_text (contest, line) VALUES ($1, $2)", 3),
                       {Text(contest), Bytes(line), Text(news)});
}

int16_t PgBackend::ReadLines(const std::string& contest, std::vector<std::string>& lines) {
  Result r;
  int16_t st = session_->Run("SELECT line FROM kelvor_log_text WHERE contest = $1 ORDER BY id",
                             {Text(contest)}, &r, true);
  lines.clear();
  if (st == status::kFileNotFound) return status::kOk;
  if (st != status::kOk) return st;
  for (int i = 0; i < r.Rows(); ++i) lines.emplace_back(r.Bytes(i, 0));
  return status::kOk;
}

int16_t PgBackend::HoldsContest(const std::string& contest, bool& holds) {
  holds = false;
  Result r;
  int16_t st = session_->Run(
      "SELECT EXISTS (SELECT 1 FROM kelvor_config WHERE contest = $1)"
      " OR EXISTS (SELECT 1 FROM kelvor_log_text WHERE contest = $1)"
      " OR EXISTS (SELECT 1 FROM kelvor_files WHERE name IN"
      "   ($1 || '.DT1', $1 || '.DT2', $1 || '.DT3', $1 || '.DT4'))",
      {Text(contest)}, &r, true);
  if (st == status::kFileNotFound) return status::kOk;  // no tables: nothing is there
  if (st != status::kOk) return st;
  holds = r.Rows() == 1 && r.Int(0, 0) != 0;
  return status::kOk;
}

}  // namespace kelvor
