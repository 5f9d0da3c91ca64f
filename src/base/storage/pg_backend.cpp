/*
 * Keeps keyed record files, configuration records and log text in PostgreSQL tables, through one
 * session per backend. Opening a file looks up its number and layout and gives back a
 * PgRecordStore, which writes out its SQL once, and a PgLocks shared by the file's users. Inside a
 * transaction the store sends searches ahead and writes without waiting, takes the answers later
 * and remembers the records it met; Reading drops that memory once the session's transaction
 * serial has changed. A record inserted there goes by a negative identity until Resolve learns the
 * real one. The backend's writes create the tables first, and its reads take missing tables as
 * nothing stored.
 */
#include "base/storage/pg_backend.h"

#include <array>

#include "base/storage/key_codec.h"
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

// Only a view of the caller's bytes: they must outlive its use.
std::string_view View(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A write and the news of it in one statement, so in one transaction: the
// news goes out when the write is committed, and not otherwise.
std::string WithNews(const std::string& write, size_t newsParam) {
  // The outer SELECT gives one row per row written, so a write that touched nothing sends no news
  // and returns no row, which is what OneRow looks for. The table written must have an id column,
  // and newsParam must be the number after the write's own last parameter.
  return "WITH w AS (" + write + " RETURNING id) SELECT id, pg_notify('" +
         std::string(pg::Session::kChannel) + "', " + Placeholder(newsParam) + ") FROM w";
}

// Keeps no lock itself: the session does the bookkeeping under the file number and record id, so
// record 5 of one file and record 5 of another are different locks.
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

// The records of one file. The session is held by reference, so the backend that owns it must
// outlive the store.
class PgRecordStore final : public RecordStore {
 public:
  PgRecordStore(pg::Session& s, int32_t file, std::string name, FileLayout layout)
      : s_(s), file_(file), name_(std::move(name)), layout_(std::move(layout)) {
    const std::string t = Table(file);
    const size_t keys = layout_.keys.size();
    std::string cols, params, sets;
    for (size_t k = 0; k < keys; ++k) {
      cols += ", " + KeyColumn(k);
      // $1 is the record's data, so key k travels as $(k + 2).
      params += ", " + Placeholder(k + 2);
      sets += ", " + KeyColumn(k) + " = " + Placeholder(k + 2);
    }
    // With two keys in file 7 this is INSERT INTO kelvor_file_7 (data, k0, k1) VALUES ($1, $2,
    // $3), and the news is $4. Insert must push its parameters in that order.
    insert_ =
        WithNews("INSERT INTO " + t + " (data" + cols + ") VALUES ($1" + params + ")", keys + 2);
    // With two keys the data is $1, the keys $2 and $3, the id $4 and the news $5; Update pushes
    // them in that order.
    update_ = WithNews(
        "UPDATE " + t + " SET data = $1" + sets + " WHERE id = " + Placeholder(keys + 2), keys + 3);
    delete_ = WithNews("DELETE FROM " + t + " WHERE id = $1", 2);
    // Drops the leading ", " of the column list, so a layout needs at least one key.
    indexKeys_ = "SELECT " + cols.substr(2) + " FROM " + t + " WHERE id = $1";
    check_ = "SELECT count(*) FROM " + t + " WHERE length(data) <> $1";
    find_.resize(keys);
    lockFind_.resize(keys);
    tryFind_.resize(keys);
    read_.resize(keys);
    all_.resize(keys);
    allData_.resize(keys);
    for (size_t k = 0; k < keys; ++k) {
      const std::string c = KeyColumn(k);
      all_[k] = "SELECT " + c + " FROM " + t + " ORDER BY " + c;
      allData_[k] = "SELECT data FROM " + t + " ORDER BY " + c;
      // Fetch takes these columns by position: id 0, data 1, key 2. The locking forms below keep
      // the order and add the lock's answer as column 3.
      const std::string head = "SELECT id, data, " + c + " FROM " + t;
      read_[k] = head + " WHERE id = $1";
      // No LIMIT is needed, as the unique index on the column allows one row at most.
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
      // The record found, locked on the way for the rest of the
      // transaction: the lock is taken on what the search found (so on one
      // record only), its wait as the session's lock timeout says, and a
      // lock not had fails the statement; without a wait the lock is tried,
      // and one not had is told in the last column, failing nothing.
      for (size_t how = 0; how < kSeeks; ++how) {
        // A search for the first or last record has no sought key, so the file number moves up
        // from $2 to $1. SoughtParams leaves the key out in the same two cases.
        const bool sought = how != size_t(Seek::kFirst) && how != size_t(Seek::kLast);
        const std::string lockArgs =
            "(" + Placeholder(sought ? 2 : 1) + "::int4, s.id) FROM (" + find_[k][how] + ") s";
        const std::string head = "SELECT s.id, s.data, s." + c;
        lockFind_[k][how] = head + ", pg_advisory_xact_lock" + lockArgs;
        tryFind_[k][how] = head + ", pg_try_advisory_xact_lock" + lockArgs;
      }
    }
  }

  // Sends a search before its result is needed, so that Find, and Read after a locked find, can
  // take answers already on their way. Errors are not reported here; they show when an answer is
  // taken.
  void Ahead(const AheadRead& read) override {
    Reading();  // what another transaction asked is gone
    for (auto it = asked_.begin(); it != asked_.end(); ++it) {
      // An entry whose find was taken already has a null find and does not stand for a new
      // request.
      if (!Same(it->read, read) || !it->find) continue;
      // The skipped flag is set only once an answer has been read, so false can also mean that it
      // is still to come. A skipped one never ran and is replaced by a new request.
      if (!it->find->skipped) return;  // on its way, or here
      asked_.erase(it);
      break;
    }
    // Outside a transaction a lock would end with its own statement: the
    // record manager's lock, taken after the find, opens one instead.
    if (read.lock && !s_.InTransaction()) return;
    Asked a{read, nullptr, nullptr, 0};
    std::vector<Param> params = SoughtParams(read.how, read.indexKey);
    if (read.lock) {
      std::vector<Param> locked = params;
      const std::string file = std::to_string(file_);
      locked.push_back(Text(file));
      if (read.wait.count() > 0) {
        // The server runs the statements in the order sent, so the changed timeout covers the
        // locking search and the default is back before the reread.
        s_.SendLockTimeout(read.wait);
        a.find = s_.Send(lockFind_[size_t(read.key)][size_t(read.how)], locked);
        s_.SendDefaultLockTimeout();
      } else {
        a.find = s_.Send(tryFind_[size_t(read.key)][size_t(read.how)], locked);
      }
      // Read again once the lock is had: what its holder wrote before
      // letting go.
      a.reread = s_.Send(find_[size_t(read.key)][size_t(read.how)], params);
    } else {
      a.find = s_.Send(find_[size_t(read.key)][size_t(read.how)], params);
    }
    asked_.push_back(std::move(a));
  }

  const FileLayout& Layout() const override { return layout_; }

  // The server keeps its tables and indexes whole itself, and other
  // stations write while this one looks: a walk along each key would see
  // their inserts between its steps. One statement looks at every record
  // at one moment instead.
  int16_t Check() override {
    // Counts the rows whose data is not exactly recordLength bytes long; a single one makes the
    // file fail the check.
    Result r;
    int16_t st = s_.Run(check_, {Text(std::to_string(layout_.recordLength))}, &r, true);
    if (st != status::kOk) return st;
    if (r.Rows() != 1) return status::kIoError;
    return r.Int(0, 0) == 0 ? status::kOk : status::kIoError;
  }

  // Looks for the answer in three places, cheapest first: a search sent ahead, the records this
  // transaction knows, then the server.
  int16_t Find(int key, Seek how, std::string_view indexKey, StoredRecord& out) override {
    // An exact search that finds nothing means a missing key; a search by order that finds nothing
    // has run past the end.
    const int16_t none = how == Seek::kEqual ? status::kKeyNotFound : status::kEndOfFile;
    for (size_t i = 0; i < asked_.size(); ++i) {
      Asked& a = asked_[i];
      // Unlike Same, this leaves lock and wait out of the comparison, since Find is not told of
      // them: a search sent ahead with a lock serves a plain Find too.
      if (!a.find || a.read.key != key || a.read.how != how || a.read.indexKey != indexKey)
        continue;
      // Moving the pointer out leaves the entry's find null, so that no later call takes the same
      // answer. The entry may still be needed for its reread.
      std::shared_ptr<pg::Answer> answer = std::move(a.find);
      const bool locked = a.read.lock;
      const bool tried = locked && a.read.wait.count() <= 0;
      int16_t st = s_.Wait(*answer);
      if (answer->skipped) {
        // Never ran (something before it failed): asked again now, once,
        // unless that failure failed the transaction too.
        const AheadRead again = a.read;
        asked_.erase(asked_.begin() + long(i));
        // Without a lock nothing is lost by searching directly, so this goes on to the ordinary
        // path below the loop.
        if (!locked) break;
        if (s_.Failed() != status::kOk || askedAgain_) return st;
        // Ahead and Find call each other's work again here; the flag ends that after one repeat,
        // so a search skipped twice returns its status.
        askedAgain_ = true;
        Ahead(again);
        st = Find(key, how, indexKey, out);
        askedAgain_ = false;
        return st;
      }
      // A lock tried and not had: its holder is another workstation.
      if (st == status::kOk && tried && answer->result.Rows() == 1 && answer->result.Int(0, 3) == 0)
        st = status::kRecordLocked;
      if (st == status::kOk) st = Fetch(answer->result, none, out);
      if (st == status::kOk && locked) {
        // The lock was taken inside the SQL statement, so the session has to be told of it for
        // Holds to know it.
        s_.LockTaken(file_, out.id);
        // Lets Read recognise the reread that belongs to this record.
        asked_[i].found = out.id;
      } else {
        asked_.erase(asked_.begin() + long(i));
      }
      return st;
    }
    // Only an exact search can be answered from memory. For a search by order, a record not yet
    // read might lie nearer than those known.
    if (how == Seek::kEqual && Known(key, indexKey, out)) return status::kOk;
    Result r;
    int16_t st = s_.Run(find_[size_t(key)][size_t(how)], SoughtParams(how, indexKey), &r, true);
    if (st != status::kOk) return st;
    return Fetch(r, none, out);
  }

  // The reread of a locked search comes before the remembered data: the search may have read the
  // record before the lock's former holder had finished writing, while the reread was sent to run
  // after the lock was had.
  int16_t Read(int64_t id, int key, StoredRecord& out) override {
    int16_t st = Resolve(id);
    if (st != status::kOk) return st;
    for (size_t i = 0; i < asked_.size(); ++i) {
      Asked& a = asked_[i];
      // The key must match too, as the answer carries the index key of the key it was searched by.
      if (a.found != id || a.read.key != key || !a.reread) continue;
      std::shared_ptr<pg::Answer> answer = std::move(a.reread);
      asked_.erase(asked_.begin() + long(i));
      st = s_.Wait(*answer);
      if (answer->skipped) break;  // never ran: read now
      if (st != status::kOk) return st;
      // Another record by now: read by its identity after all.
      if (answer->result.Rows() == 1 && answer->result.Int(0, 0) == id)
        return Fetch(answer->result, status::kKeyNotFound, out);
      break;
    }
    if (Known(id, key, out)) return status::kOk;
    const std::string n = std::to_string(id);
    Result r;
    st = s_.Run(read_[size_t(key)], {Text(n)}, &r, true);
    if (st != status::kOk) return st;
    return Fetch(r, status::kKeyNotFound, out);
  }

  // Inside a transaction this returns without waiting and gives a provisional identity. kOk then
  // means only that no failure is known yet; one of the insert itself appears when its answer is
  // read. Outside a transaction it waits and gives the real identity.
  int16_t Insert(std::span<const uint8_t> record, const std::vector<std::string>& indexKeys,
                 int64_t& id) override {
    std::vector<Param> params = RecordParams(record, indexKeys);
    params.push_back(Text(name_));
    std::shared_ptr<pg::Answer> a = s_.SendWrite(insert_, params, OneRow(status::kIoError));
    // Reading also clears the provisional identities of an earlier transaction, so it has to run
    // before this one is entered.
    if (Reading()) {
      // Its identity comes with the next answer waited for.
      id = nextInsert_--;
      inserting_[id] = a;
      return s_.Failed();
    }
    const int16_t st = s_.Wait(*a);
    if (st != status::kOk) return st;
    id = a->result.Int(0, 0);
    return status::kOk;
  }

  // Inside a transaction the session's Write does not wait: an id that matches no row is found
  // when the answer is read, and fails the transaction with kKeyNotFound through the OneRow check.
  int16_t Update(int64_t id, std::span<const uint8_t> record,
                 const std::vector<std::string>& indexKeys) override {
    int16_t st = Resolve(id);
    if (st != status::kOk) return st;
    const std::string n = std::to_string(id);
    std::vector<Param> params = RecordParams(record, indexKeys);
    params.push_back(Text(n));
    params.push_back(Text(name_));
    st = s_.Write(update_, params, OneRow(status::kKeyNotFound));
    // The transaction's own write holds the row until it ends.
    if (st == status::kOk && Reading())
      seen_[id].assign(reinterpret_cast<const char*>(record.data()), size_t(layout_.recordLength));
    return st;
  }

  int16_t Delete(int64_t id) override {
    int16_t st = Resolve(id);
    if (st != status::kOk) return st;
    const std::string n = std::to_string(id);
    // Otherwise Known would go on finding the deleted record for the rest of the transaction.
    seen_.erase(id);
    return s_.Write(delete_, {Text(n), Text(name_)}, OneRow(status::kKeyNotFound));
  }

  // The list is replaced only on success; a failure leaves the caller's contents as they were. The
  // records read here are not remembered in seen_.
  int16_t AllRecords(int key, std::vector<std::string>& records) override {
    Result r;
    int16_t st = s_.Run(allData_[size_t(key)], {}, &r, true);
    if (st != status::kOk) return st;
    records.clear();
    for (int i = 0; i < r.Rows(); ++i) records.emplace_back(r.Bytes(i, 0));
    return status::kOk;
  }

  int16_t AllKeys(int key, std::vector<std::string>& indexKeys) override {
    Result r;
    int16_t st = s_.Run(all_[size_t(key)], {}, &r, true);
    if (st != status::kOk) return st;
    indexKeys.clear();
    for (int i = 0; i < r.Rows(); ++i) indexKeys.emplace_back(r.Bytes(i, 0));
    return status::kOk;
  }

  // Works the keys out from remembered data where it can, which saves a round trip; otherwise it
  // reads the key columns. Both ways give one entry per key in layout order.
  int16_t IndexKeys(int64_t id, std::vector<std::string>& indexKeys) override {
    int16_t st = Resolve(id);
    if (st != status::kOk) return st;
    if (Reading()) {
      auto known = seen_.find(id);
      if (known != seen_.end()) {
        indexKeys.clear();
        // Relies on IndexKeyOfRecord giving the same bytes as the callers store in the key
        // columns. Known depends on that as well.
        for (const KeyDef& k : layout_.keys) indexKeys.push_back(IndexKeyOf(k, known->second));
        return status::kOk;
      }
    }
    const std::string n = std::to_string(id);
    Result r;
    st = s_.Run(indexKeys_, {Text(n)}, &r, true);
    if (st != status::kOk) return st;
    if (r.Rows() == 0) return status::kKeyNotFound;
    indexKeys.clear();
    for (size_t k = 0; k < layout_.keys.size(); ++k) indexKeys.emplace_back(r.Bytes(0, int(k)));
    return status::kOk;
  }

 private:
  // Sizes the arrays indexed by Seek, so kLast must stay the enumerator with the highest value.
  static constexpr size_t kSeeks = size_t(Seek::kLast) + 1;

  // A read asked ahead, and the answers not yet taken.
  struct Asked {
    AheadRead read;
    // Each is null once taken; reread is sent only for a search with a lock.
    std::shared_ptr<pg::Answer> find, reread;
    int64_t found = 0;  // the record the locked find found
  };
  // The lock and the wait count as well: a search sent without a lock must not pass for one that
  // is to take it.
  static bool Same(const AheadRead& a, const AheadRead& b) {
    return a.key == b.key && a.how == b.how && a.indexKey == b.indexKey && a.lock == b.lock &&
           a.wait == b.wait;
  }
  static std::vector<Param> SoughtParams(Seek how, std::string_view indexKey) {
    if (how == Seek::kFirst || how == Seek::kLast) return {};
    return {Bytes(indexKey)};
  }
  // Makes the check the session runs on a write's successful result. Any row count but one gives
  // the status passed in, and inside a transaction that status fails the transaction.
  static std::function<int16_t(const Result&)> OneRow(int16_t otherwise) {
    return [otherwise](const Result& r) { return r.Rows() == 1 ? status::kOk : otherwise; };
  }
  static std::string IndexKeyOf(const KeyDef& k, const std::string& data) {
    return IndexKeyOfRecord(k, {reinterpret_cast<const uint8_t*>(data.data()), data.size()});
  }

  // What this transaction read of the file stands for the rest of it (a
  // record read twice in a change is read once; its own writes are
  // followed); outside a transaction every read goes to the server.
  bool Reading() {
    // Returns before clearing anything, so what is held stays until the first call inside the next
    // transaction.
    if (!s_.InTransaction()) return false;
    if (seenIn_ != s_.TransactionSerial()) {
      seen_.clear();
      inserting_.clear();
      asked_.clear();
      seenIn_ = s_.TransactionSerial();
    }
    return true;
  }
  // Goes through the remembered records and works out the key of each. A miss means only that this
  // transaction has not met such a record, so the caller must still ask the server.
  bool Known(int key, std::string_view indexKey, StoredRecord& out) {
    if (!Reading()) return false;
    const KeyDef& k = layout_.keys[size_t(key)];
    for (const auto& [id, data] : seen_) {
      if (IndexKeyOf(k, data) != indexKey) continue;
      out.id = id;
      out.data = data;
      out.indexKey.assign(indexKey);
      return true;
    }
    return false;
  }
  bool Known(int64_t id, int key, StoredRecord& out) {
    if (!Reading()) return false;
    auto it = seen_.find(id);
    if (it == seen_.end()) return false;
    out.id = id;
    out.data = it->second;
    out.indexKey = IndexKeyOf(layout_.keys[size_t(key)], it->second);
    return true;
  }
  // A record inserted in this transaction gets its identity from the
  // server's answer.
  int16_t Resolve(int64_t& id) {
    if (id >= 0) return status::kOk;
    auto it = inserting_.find(id);
    if (it == inserting_.end()) return status::kKeyNotFound;
    // Costs a wait only the first time: an answer already read is returned at once. A failed
    // insert gives its failure to every later use of its identity.
    const int16_t st = s_.Wait(*it->second);
    if (st != status::kOk) return st;
    id = it->second->result.Int(0, 0);
    return status::kOk;
  }

  std::vector<Param> RecordParams(std::span<const uint8_t> record,
                                  const std::vector<std::string>& indexKeys) const {
    // The record must hold at least recordLength bytes; anything beyond that is not stored. One
    // index key per key of the layout must follow, since the statement texts count on that number.
    std::vector<Param> params{Bytes(View(record.first(size_t(layout_.recordLength))))};
    for (const std::string& k : indexKeys) params.push_back(Bytes(k));
    return params;
  }

  // Takes the first row of a search or read; none is the status for an empty result, as only the
  // caller knows what that means. Apart from kOk, every outcome leaves out untouched.
  int16_t Fetch(const Result& r, int16_t none, StoredRecord& out) {
    if (r.Rows() == 0) return none;
    std::string_view data = r.Bytes(0, 1);
    // A record of another length is damage, not something to hand out.
    if (data.size() != size_t(layout_.recordLength)) return status::kIoError;
    out.id = r.Int(0, 0);
    out.data.assign(data);
    out.indexKey.assign(r.Bytes(0, 2));
    // This is what later lets Known answer without the server.
    if (Reading()) seen_[out.id] = out.data;
    return status::kOk;
  }

  pg::Session& s_;
  int32_t file_;
  std::string name_;
  FileLayout layout_;
  std::string insert_, update_, delete_, indexKeys_, check_;
  // Indexed by key, then by Seek.
  std::vector<std::array<std::string, kSeeks>> find_, lockFind_, tryFind_;
  std::vector<Asked> asked_;
  std::map<int64_t, std::string> seen_;  // record data by identity
  std::map<int64_t, std::shared_ptr<pg::Answer>> inserting_;
  // Nothing sets this back, so a provisional identity left over from an earlier transaction can't
  // name a record inserted in a later one.
  int64_t nextInsert_ = -1;
  // The transaction that seen_, inserting_ and asked_ were last cleared for.
  long seenIn_ = -1;
  bool askedAgain_ = false;
  std::vector<std::string> read_, all_, allData_;
};

}  // namespace

std::shared_ptr<PgBackend> PgBackend::Connect(const std::string& conninfo, std::string& error,
                                              bool later) {
  std::unique_ptr<pg::Session> s = pg::Session::Connect(conninfo, error, later);
  if (!s) return nullptr;
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<PgBackend>(new PgBackend(std::move(s)));
}

int16_t PgBackend::EnsureSchema() {
  if (schemaReady_) return status::kOk;
  // Inside a transaction of the caller's, this is part of it.
  int16_t st = session_->Begin();
  if (st != status::kOk) return st;
  // The lock comes first and lasts until the transaction ends. Without it, two sessions creating
  // the same table at once could still collide in the server's catalogue, in spite of IF NOT
  // EXISTS.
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
      "CREATE INDEX IF NOT EXISTS kelvor_log_text_contest ON kelvor_log_text (contest, id);"
      "CREATE TABLE IF NOT EXISTS kelvor_serials ("
      " contest text NOT NULL, band text NOT NULL, next integer NOT NULL,"
      " PRIMARY KEY (contest, band))");
  if (st == status::kOk) st = session_->Commit();
  if (st != status::kOk) {
    session_->Rollback();
    return st;
  }
  schemaReady_ = true;
  return status::kOk;
}

// The row in kelvor_files comes first because its id names the table. Name, table and indexes are
// made in one transaction, so a failure part way leaves no name without its table.
int16_t PgBackend::Create(const std::string& name, const FileLayout& layout,
                          std::span<const uint8_t> rawLayout) {
  int16_t st = EnsureSchema();
  if (st == status::kOk) st = session_->Begin();
  // A lost connection keeps its own status, so that the caller can tell it from a creation that
  // was refused.
  if (st != status::kOk) return st == status::kNotLoaded ? st : status::kCreateError;
  Result r;
  st = session_->Run("INSERT INTO kelvor_files (name, layout) VALUES ($1, $2) RETURNING id",
                     {Text(name), Bytes(View(rawLayout))}, &r);
  if (st == status::kOk && r.Rows() == 1) {
    const std::string t = Table(int32_t(r.Int(0, 0)));
    // File 7 with two keys becomes kelvor_file_7 with the columns id, data, k0 and k1, and the
    // indexes kelvor_file_7_k0 and kelvor_file_7_k1. PgRecordStore builds the same names from the
    // same helpers.
    std::string sql = "CREATE TABLE " + t + " (id serial PRIMARY KEY, data bytea NOT NULL";
    for (size_t k = 0; k < layout.keys.size(); ++k) sql += ", " + KeyColumn(k) + " bytea NOT NULL";
    sql += ");";
    // The indexes are unique, so the server itself refuses a record that repeats a value in any
    // key.
    for (size_t k = 0; k < layout.keys.size(); ++k)
      sql +=
          "CREATE UNIQUE INDEX " + t + "_" + KeyColumn(k) + " ON " + t + " (" + KeyColumn(k) + ");";
    st = session_->RunScript(sql);
  }
  if (st == status::kOk) st = session_->Commit();
  if (st == status::kOk) return st;
  session_->Rollback();
  // The name column is UNIQUE, so creating a name a second time ends here, also when another
  // workstation was quicker.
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
  // The layout comes from the server, not from the caller, so every workstation works with the one
  // the file was created with.
  if (ParseFileLayout({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()}, layout) !=
      status::kOk)
    return status::kIoError;
  store = std::make_unique<PgRecordStore>(*session_, file, name, std::move(layout));
  // The map holds weak pointers: openings of one file share a lock object while somebody holds it,
  // and a new one is made after the last has let go. For a file not met before, the index operator
  // adds an empty pointer, and lock() gives null.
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

// Replaces the contest's record or makes it, in one statement, so there is no gap between looking
// and writing. WithNews does not fit here, as kelvor_config has no id column to return.
int16_t PgBackend::WriteConfig(const std::string& contest, std::string_view record) {
  int16_t st = EnsureSchema();
  if (st != status::kOk) return st;
  // For the contest "FD" the news is "FD.DT0", shaped like a keyed file's name although no such
  // file is in kelvor_files.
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
  // Unlike WriteConfig, this sends no news with the write.
  return session_->Run(
      "INSERT INTO kelvor_workstations (contest, workstation, record) VALUES ($1, $2, $3)"
      " ON CONFLICT (contest, workstation) DO UPDATE SET record = EXCLUDED.record",
      {Text(contest), Text(workstation), Bytes(record)});
}

int16_t PgBackend::AppendLine(const std::string& contest, const std::string& line) {
  int16_t st = EnsureSchema();
  if (st != status::kOk) return st;
  const std::string news = contest + ".DT5";
  // Inside a transaction this returns before the server has answered, and a failure shows later as
  // the transaction's. The id the row gets is what ReadLines sorts by.
  return session_->Write(WithNews("INSERT INTO kelvor_log_text (contest, line) VALUES ($1, $2)", 3),
                         {Text(contest), Bytes(line), Text(news)});
}

// Gives the caller the numbers first to first + count - 1. With count 10 and atLeast 1, an empty
// band stores next = 11 and returns 1. Then count 5 and atLeast 1 stores 16 and returns 11. Then
// count 5 and atLeast 100 stores 105 and returns 100, and 16 to 99 stay unused.
int16_t PgBackend::ReserveSerials(const std::string& contest, char band, int32_t count,
                                  int32_t atLeast, int32_t& first) {
  int16_t st = EnsureSchema();
  if (st != status::kOk) return st;
  // One statement: two workstations asking at once get one block each.
  const std::string bandText(1, band), countText = std::to_string(count),
                                       atLeastText = std::to_string(atLeast);
  Result r;
  // RETURNING sees the row as just written, so taking count off again gives the start of the block
  // in both branches. A sum beyond the integer column's range fails the statement instead of
  // wrapping round.
  st = session_->Run(
      "INSERT INTO kelvor_serials (contest, band, next) VALUES ($1, $2, $4::integer + $3::integer)"
      " ON CONFLICT (contest, band) DO UPDATE SET next ="
      " GREATEST(kelvor_serials.next, $4::integer) + $3::integer"
      " RETURNING next - $3::integer",
      {Text(contest), Text(bandText), Text(countText), Text(atLeastText)}, &r);
  if (st != status::kOk) return st;
  if (r.Rows() != 1) return status::kIoError;
  first = int32_t(r.Int(0, 0));
  return status::kOk;
}

int16_t PgBackend::ReadLines(const std::string& contest, std::vector<std::string>& lines) {
  Result r;
  int16_t st = session_->Run("SELECT line FROM kelvor_log_text WHERE contest = $1 ORDER BY id",
                             {Text(contest)}, &r, true);
  // Cleared before the status is looked at, so after a failure the caller has an empty list rather
  // than old lines.
  lines.clear();
  if (st == status::kFileNotFound) return status::kOk;
  if (st != status::kOk) return st;
  for (int i = 0; i < r.Rows(); ++i) lines.emplace_back(r.Bytes(i, 0));
  return status::kOk;
}

int16_t PgBackend::HoldsContest(const std::string& contest, bool& holds) {
  // Set first, so that every failure leaves it false; the status tells "not there" from "could not
  // ask".
  holds = false;
  Result r;
  // The configuration and the log text have tables of their own and no row in kelvor_files, so
  // each is looked for separately. One trace in any of the three is enough.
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
