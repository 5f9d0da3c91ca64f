#include "base/storage/pg_session.h"

#include <endian.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "base/storage/conninfo.h"
#include "base/storage/record_manager.h"

namespace kelvor::pg {
namespace {

// A server that would not answer is not tried again for this long, so a
// screenful of reads fails at once rather than once per read.
constexpr auto kRetryPause = std::chrono::milliseconds(1000);

std::string Reason(PGconn* conn) {
  const std::string message = conn ? Pq().PQerrorMessage(conn) : "out of memory";
  // libpq's message may run over several lines; one line is shown.
  std::string why;
  for (char c : message) {
    const bool space = c == '\n' || c == '\t' || c == '\r' || c == ' ';
    if (!space)
      why += c;
    else if (!why.empty() && why.back() != ' ')
      why += ' ';
  }
  while (!why.empty() && why.back() == ' ') why.pop_back();
  return why;
}

void Silent(void*, const char*) {}

}  // namespace

int64_t Result::Int(int row, int col) const {
  std::string_view b = Bytes(row, col);
  if (b.size() == 1) return b[0] != 0;
  if (b.size() == 2) {
    uint16_t v;
    std::memcpy(&v, b.data(), 2);
    return int16_t(be16toh(v));
  }
  if (b.size() == 4) {
    uint32_t v;
    std::memcpy(&v, b.data(), 4);
    return int32_t(be32toh(v));
  }
  if (b.size() == 8) {
    uint64_t v;
    std::memcpy(&v, b.data(), 8);
    return int64_t(be64toh(v));
  }
  return 0;
}

namespace {

// Defaults first: whatever the connection string says overrides them.
// Keepalives and a send timeout let a pulled cable show as a lost
// connection within about eight seconds rather than minutes. `background`:
// a shorter connect timeout that overrides the connection string's.
PGconn* Open(const std::string& conninfo, bool background) {
  const char* keys[] = {"fallback_application_name",
                        "connect_timeout",
                        "keepalives",
                        "keepalives_idle",
                        "keepalives_interval",
                        "keepalives_count",
                        "tcp_user_timeout",
                        "dbname",
                        background ? "connect_timeout" : nullptr,
                        nullptr};
  const char* values[] = {"kelvor",         "5", "1",    "5", "1", "3", "8000",
                          conninfo.c_str(), "2", nullptr};
  PGconn* conn = Pq().PQconnectdbParams(keys, values, 1);
  // Notices (a server shutting down says so) are not for the terminal.
  if (conn) Pq().PQsetNoticeProcessor(conn, Silent, nullptr);
  return conn;
}

}  // namespace

std::unique_ptr<Session> Session::Connect(const std::string& conninfo, std::string& error,
                                          bool later) {
  if (!LoadPq(error)) return nullptr;
  PGconn* conn = Open(conninfo, false);
  if (!conn || Pq().PQstatus(conn) != CONNECTION_OK) {
    std::string where;
    if (conn) {
      const char* host = Pq().PQhost(conn);
      const char* port = Pq().PQport(conn);
      const char* db = Pq().PQdb(conn);
      where = std::string(host && *host ? host : "localhost") + ":" +
              (port && *port ? port : "5432") + "/" + (db ? db : "");
    }
    error = (where.empty() ? std::string("the database server") : where) + ": " +
            WithPasswordHint(Reason(conn));
    if (later && conn) return std::unique_ptr<Session>(new Session(conn, conninfo));
    if (conn) Pq().PQfinish(conn);
    return nullptr;
  }
  std::unique_ptr<Session> s(new Session(conn, conninfo));
  if (s->SetUp() != status::kOk) {
    error = s->Where() + ": " + Reason(conn);
    return nullptr;
  }
  return s;
}

// What the background thread and the session share.
struct Session::Return {
  std::mutex m;
  std::condition_variable cv;
  PGconn* conn = nullptr;  // made, not yet taken over
  bool stop = false;
  int fd = -1;  // readable once conn is there
  ~Return() {
    if (conn) Pq().PQfinish(conn);
    if (fd >= 0) close(fd);
  }
};

void Session::StartReturning() {
  if (return_) return;
  auto r = std::make_shared<Return>();
  r->fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (r->fd < 0) return;
  return_ = r;
  returning_ = std::thread([r, conninfo = conninfo_] {
    std::unique_lock<std::mutex> lock(r->m);
    while (!r->stop) {
      lock.unlock();
      PGconn* c = Open(conninfo, true);
      lock.lock();
      if (!r->stop && c && Pq().PQstatus(c) == CONNECTION_OK) {
        r->conn = c;
        uint64_t one = 1;
        if (write(r->fd, &one, sizeof one) < 0) {
        }
        return;
      }
      if (c) Pq().PQfinish(c);
      r->cv.wait_for(lock, std::chrono::seconds(1), [&] { return r->stop; });
    }
  });
}

void Session::StopReturning() {
  if (!return_) return;
  {
    std::lock_guard<std::mutex> lock(return_->m);
    return_->stop = true;
  }
  return_->cv.notify_all();
  if (returning_.joinable()) returning_.join();
  return_.reset();
}

bool Session::Replace(PGconn* conn) {
  FailPending();
  Pq().PQfinish(conn_);
  conn_ = conn;
  broken_ = false;
  if (SetUp() != status::kOk) return false;
  Reconnected();
  return true;
}

bool Session::Adopt() {
  if (!return_) return false;
  PGconn* made = nullptr;
  {
    std::lock_guard<std::mutex> lock(return_->m);
    std::swap(made, return_->conn);
  }
  if (!made) return false;
  // The descriptor of the source goes only after the news source has been
  // given the new connection's.
  std::shared_ptr<Return> r = return_;
  StopReturning();
  if (!Lost()) {
    Pq().PQfinish(made);  // a call has made the connection again meanwhile
    return true;
  }
  return Replace(made);
}

Session::~Session() {
  StopReturning();
  Pq().PQfinish(conn_);
}

std::string Session::Where() const {
  const char* host = Pq().PQhost(conn_);
  const char* port = Pq().PQport(conn_);
  const char* db = Pq().PQdb(conn_);
  return std::string(host && *host ? host : "localhost") + ":" + (port && *port ? port : "5432") +
         "/" + (db ? db : "");
}

int Session::Socket() {
  if (!Lost()) return Pq().PQsocket(conn_);
  StartReturning();
  return return_ ? return_->fd : -1;
}

// Every write is committed to the server's disk before it returns, and
// news of the other workstations' writes comes on this connection. The
// server gives up this session, and with it every lock it holds, when the
// workstation is gone: its keepalives (and, where the server has them, a
// send timeout and a look for a vanished client during a statement) find a
// dead or cut-off PC within about 15 s, and a session left inside a
// transaction for 10 s (a station stopped in the middle of logging) is
// ended too. A stopped PC whose network still answers is found by the
// latter only, which is why the locks of a change are its transaction's
// and go with its commit. No transaction of the program waits for
// anything but the server.
int16_t Session::SetUp() {
  lockTimeoutMs_ = kDefaultLockTimeoutMs;
  statementTimeoutMs_ = kStatementTimeoutMs;
  prepared_.clear();
  inTransaction_ = false;
  std::string sql =
      "SET synchronous_commit = on; SET lock_timeout = " + std::to_string(kDefaultLockTimeoutMs) +
      "; SET statement_timeout = " + std::to_string(kStatementTimeoutMs) +
      "; SET idle_in_transaction_session_timeout = " + std::to_string(kIdleInTransactionMs) +
      "; SET tcp_keepalives_idle = 5; "
      "SET tcp_keepalives_interval = 2; SET tcp_keepalives_count = 3; ";
  const int version = Pq().PQserverVersion(conn_);
  if (version >= 120000) sql += "SET tcp_user_timeout = 10000; ";
  if (version >= 140000) sql += "SET client_connection_check_interval = 5000; ";
  const int16_t st = RunScript(sql + "SET client_min_messages = warning; LISTEN kelvor");
  EnterPipeline();
  return Lost() ? status::kNotLoaded : st;
}

bool Session::AwaitSocket(std::chrono::steady_clock::time_point deadline, bool unsent) {
  // Given up: whatever the server does with what was sent, this session
  // no longer waits for it (a commit sent may have gone through).
  if (interrupted_ && interrupted_()) return false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd[2] = {{Pq().PQsocket(conn_), short(POLLIN | (unsent ? POLLOUT : 0)), 0},
                     {interruptFd_, POLLIN, 0}};
    const int n = poll(pfd, interruptFd_ >= 0 && interrupted_ ? 2 : 1, int(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (pfd[1].revents != 0 && interrupted_()) return false;
    if (pfd[0].revents == 0) continue;  // keys for later
    return Pq().PQconsumeInput(conn_) != 0;
  }
}

PGresult* Session::Await() {
  ++roundTrips_;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(statementTimeoutMs_ + kAnswerMarginMs);
  PGresult* kept = nullptr;
  auto failed = [](PGresult* r) {
    const ExecStatusType rs = Pq().PQresultStatus(r);
    return rs != PGRES_COMMAND_OK && rs != PGRES_TUPLES_OK;
  };
  for (;;) {
    const int unsent = Pq().PQflush(conn_);
    if (unsent < 0) break;
    if (unsent == 0 && !Pq().PQisBusy(conn_)) {
      PGresult* r = Pq().PQgetResult(conn_);
      if (!r) return kept;
      // Of several statements' answers the first failure counts, else the
      // last answer.
      if (kept && failed(kept)) {
        Pq().PQclear(r);
      } else {
        Pq().PQclear(kept);
        kept = r;
      }
      continue;
    }
    if (!AwaitSocket(deadline, unsent != 0)) break;
  }
  // No answer in time, or the connection failed: this connection is done
  // with (the next call makes another).
  Pq().PQclear(kept);
  broken_ = true;
  return nullptr;
}

int16_t Session::EnsureConnected() {
  if (Lost()) {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextAttempt_) return status::kNotLoaded;
    nextAttempt_ = now + kRetryPause;
    FailPending();
    // A new connection rather than a reset: the old one may have been
    // left in the middle of a pipeline.
    Pq().PQfinish(conn_);
    conn_ = Open(conninfo_, false);
    broken_ = false;
    if (Lost() || SetUp() != status::kOk) return status::kNotLoaded;
    Reconnected();
    StopReturning();  // after the news source has the new descriptor
  }
  // Whoever relied on the old session's locks is told once.
  if (locksLost_) {
    locksLost_ = false;
    return status::kNotLoaded;
  }
  return status::kOk;
}

void Session::Dropped(bool told) {
  if ((!locks_.empty() || !xactLocks_.empty()) && !told) locksLost_ = true;
  locks_.clear();
  EndTransactionLocks();
  FailPending();
  inTransaction_ = false;
  if (Lost() && !lossTold_) {
    lossTold_ = true;
    if (changed_) changed_(false);
  }
}

void Session::Reconnected() {
  ++reconnects_;
  Dropped(false);  // whatever the old session held
  lossTold_ = false;
  if (changed_) changed_(true);
}

int16_t Session::Failure(PGresult* r) {
  const char* state = r ? Pq().PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state ? state : "";
  // An error without a state is libpq's own: the connection failed (the
  // server closed it, perhaps before libpq noticed).
  // The server's word that it ends the session (shutting down, a broken
  // link) counts at once, not when libpq next reads the closed socket.
  if (code.empty() || code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0) broken_ = true;
  if (Lost()) return status::kNotLoaded;
  if (code == "23505") return status::kDuplicateKey;
  if (code == "55P03" || code == "40P01" || code == "40001") return status::kRecordLocked;
  if (code == "53100") return status::kDiskFull;
  if (code == "42P01") return status::kFileNotFound;
  // 57014: the statement ran out of time on the server, as good as lost.
  if (code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0 || code == "57014")
    return status::kNotLoaded;
  return status::kIoError;
}

bool Session::Lost() const { return broken_ || Pq().PQstatus(conn_) != CONNECTION_OK; }

void Session::TakeNotifications() {
  const bool had = !news_.empty();
  const int self = Pq().PQbackendPID(conn_);
  while (PGnotify* n = Pq().PQnotifies(conn_)) {
    if (n->be_pid != self) news_.emplace_back(n->extra);
    Pq().PQfreemem(n);
  }
  if (!had && !news_.empty() && waiting_ && !readingNews_) waiting_();
}

int16_t Session::Run(const std::string& sql, const std::vector<Param>& params, Result* out,
                     bool rerun) {
  for (int attempt = 0;; ++attempt) {
    std::shared_ptr<Answer> a = Send(sql, params);
    const int16_t st = Wait(*a);
    if (st == status::kOk) {
      if (out) out->Swap(a->result);
      return st;
    }
    // Skipped for what failed before it in the same batch, outside a
    // transaction that failure was not this statement's.
    if (a->skipped && !inTransaction_ && attempt < 2) continue;
    if (st != status::kNotLoaded || !Lost()) return st;
    // A connection found gone: a read runs again on a new one, unless the
    // old one held locks or a transaction the statement belonged to.
    const bool again =
        rerun && attempt == 0 && locks_.empty() && xactLocks_.empty() && !inTransaction_;
    Dropped(true);
    if (!again) return st;
    nextAttempt_ = {};
  }
}

int16_t Session::RunScript(const std::string& sql) {
  int16_t st = EnsureConnected();
  if (st != status::kOk) return st;
  // Several statements in one string do not go into a pipeline.
  const bool piped = Pq().PQpipelineStatus(conn_) != PQ_PIPELINE_OFF;
  if (piped && !LeavePipeline()) {
    Dropped(true);
    return status::kNotLoaded;
  }
  ++statements_;
  PGresult* r = Pq().PQsendQuery(conn_, sql.c_str()) ? Await() : nullptr;
  TakeNotifications();
  if (piped && r) EnterPipeline();
  const ExecStatusType rs = Pq().PQresultStatus(r);
  st = rs == PGRES_COMMAND_OK || rs == PGRES_TUPLES_OK ? status::kOk : Failure(r);
  Pq().PQclear(r);
  if (st == status::kNotLoaded && Lost()) Dropped(true);
  return st;
}

int16_t Session::Begin() {
  if (depth_ > 0) {
    ++depth_;
    return inTransaction_ ? status::kOk : status::kNotLoaded;
  }
  const int16_t st = EnsureConnected();
  if (st != status::kOk) return st;
  // Goes with the transaction's first statement that waits.
  SendStatement("BEGIN", {}, false, false);
  ++transactions_;
  inTransaction_ = true;
  deferred_ = 0;
  wroteInTransaction_ = false;
  depth_ = 1;
  return status::kOk;
}

int16_t Session::Commit() {
  if (depth_ == 0) return status::kOk;
  if (--depth_ > 0) return inTransaction_ ? status::kOk : status::kNotLoaded;
  if (!inTransaction_) return status::kNotLoaded;  // lost with the connection
  int16_t st = deferred_;
  if (st == status::kOk) {
    std::shared_ptr<Answer> a = SendStatement("COMMIT", {}, false, true);
    st = Wait(*a);
  }
  inTransaction_ = false;
  deferred_ = 0;
  // A commit that failed or never ran leaves the transaction to undo.
  if (st != status::kOk && !Lost()) {
    SendStatement("ROLLBACK", {}, false, false);
    lockTimeoutMs_ = -1;
  }
  EndTransactionLocks();
  Sync();
  if (!Lost()) Pq().PQflush(conn_);
  if (st == status::kNotLoaded && Lost()) Dropped(true);
  return st;
}

void Session::Rollback() {
  if (depth_ == 0) return;
  if (inTransaction_ && !Lost()) {
    SendStatement("ROLLBACK", {}, false, false);
    lockTimeoutMs_ = -1;  // what the transaction set is undone
  }
  inTransaction_ = false;
  deferred_ = 0;
  EndTransactionLocks();
  // Nothing waits for the answer: it comes with the next one.
  Sync();
  if (!Lost()) Pq().PQflush(conn_);
  // The outer transaction is gone too: its own Commit fails.
  --depth_;
}

int16_t Session::Lock(int32_t space, int64_t id, std::chrono::milliseconds wait) {
  const std::pair<int32_t, int64_t> lock{space, id};
  for (auto* held : {&xactLocks_, &locks_}) {
    auto found = held->find(lock);
    if (found == held->end()) continue;
    ++found->second;
    return status::kOk;
  }
  if (taken_.erase(lock)) {
    xactLocks_[lock] = 1;
    return status::kOk;
  }
  const std::string a = std::to_string(space), b = std::to_string(id);
  if (inTransaction_ && wait.count() > 0) {
    // The lock a write takes goes ahead of the write: one that cannot be
    // had fails the transaction, as the write would.
    wroteInTransaction_ = true;
    SendLockTimeout(wait);
    SendStatement("SELECT pg_advisory_xact_lock($1::int4, $2::int4)", {Text(a), Text(b)}, true,
                  false);
    SendDefaultLockTimeout();
    xactLocks_[lock] = 1;
    return deferred_;
  }
  Result r;
  int16_t st;
  if (inTransaction_) {
    // Tried, so that one not had fails nothing else of the transaction.
    st = Run("SELECT pg_try_advisory_xact_lock($1::int4, $2::int4)", {Text(a), Text(b)}, &r);
    if (st == status::kOk && (r.Rows() != 1 || r.Int(0, 0) == 0)) return status::kRecordLocked;
  } else {
    // No wait at all is a wait too short to matter: an unlock its holder
    // sent without waiting for the answer still lands first.
    SendLockTimeout(std::max(wait, std::chrono::milliseconds(1)));
    st = Run("SELECT pg_advisory_lock($1::int4, $2::int4)", {Text(a), Text(b)}, &r);
    // Back to the usual wait, sent without waiting for its answer.
    SendDefaultLockTimeout();
    Sync();
    if (!Lost()) Pq().PQflush(conn_);
  }
  if (st != status::kOk) return st;
  (inTransaction_ ? xactLocks_ : locks_)[lock] = 1;
  return status::kOk;
}

void Session::Unlock(int32_t space, int64_t id) {
  const std::pair<int32_t, int64_t> lock{space, id};
  auto inTransaction = xactLocks_.find(lock);
  if (inTransaction != xactLocks_.end()) {
    // The server lets go of it with the transaction, not before.
    if (--inTransaction->second == 0) xactLocks_.erase(inTransaction);
    return;
  }
  auto held = locks_.find(lock);
  if (held == locks_.end()) return;
  if (--held->second > 0) return;
  locks_.erase(held);
  if (Lost()) return;  // the server has let go of it already
  const std::string a = std::to_string(space), b = std::to_string(id);
  // Nobody waits for the answer: it comes with the next one, or is read
  // with the news.
  SendStatement("SELECT pg_advisory_unlock($1::int4, $2::int4)", {Text(a), Text(b)}, true, false);
  if (inTransaction_) return;
  Sync();
  if (!Lost()) Pq().PQflush(conn_);
}

void Session::EndTransactionLocks() {
  xactLocks_.clear();
  taken_.clear();
}

bool Session::ReadNews(std::vector<std::string>& payloads) {
  // Lost: a connection made in the background meanwhile is taken over.
  if (Lost()) return Adopt() && !Lost();
  bool ok = Pq().PQconsumeInput(conn_) == 1;
  // Answers of what was sent without waiting, as far as they are here.
  while (ok && !pending_.empty() && !Pq().PQisBusy(conn_)) TakeResult();
  readingNews_ = true;
  if (ok) TakeNotifications();
  readingNews_ = false;
  for (std::string& n : news_) payloads.push_back(std::move(n));
  news_.clear();
  ok = ok && !Lost();
  if (!ok) Dropped(false);
  return ok;
}

}  // namespace kelvor::pg
