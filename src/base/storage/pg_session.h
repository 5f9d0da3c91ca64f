// One workstation's session on the database server: the connection, its
// statements (every value a parameter), its advisory locks and the news
// that arrives on it. A session that finds the connection gone makes it
// again by itself at the next call; the locks of the old session are gone
// with it, which the next call reports. A lock taken inside a transaction
// belongs to it and ends with it: a workstation stopped at any moment of a
// change holds the others only while that transaction is open, which the
// server ends after kIdleInTransactionMs without a statement.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/storage/pq_library.h"

namespace kelvor::pg {

// A statement's value: text, or bytes that travel as they are.
struct Param {
  std::string_view value;
  bool binary = false;
};
inline Param Text(std::string_view v) { return {v, false}; }
inline Param Bytes(std::string_view v) { return {v, true}; }

// A statement's answer, every column in binary form.
class Result {
 public:
  Result() = default;
  ~Result() { Reset(nullptr); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  void Reset(PGresult* r) {
    if (r_) Pq().PQclear(r_);
    r_ = r;
  }
  int Rows() const { return r_ ? Pq().PQntuples(r_) : 0; }
  std::string_view Bytes(int row, int col) const {
    return {Pq().PQgetvalue(r_, row, col), size_t(Pq().PQgetlength(r_, row, col))};
  }
  // An integer column of 2, 4 or 8 bytes, or a boolean.
  int64_t Int(int row, int col) const;
  bool Empty() const { return r_ == nullptr; }
  void Swap(Result& other) { std::swap(r_, other.r_); }

 private:
  PGresult* r_ = nullptr;
};

// The answer to a statement sent ahead: filled in when it comes.
struct Answer {
  bool done = false;
  int16_t status = 0;
  Result result;
  // What an answer without a failure still says (a write that found no
  // row): its status.
  std::function<int16_t(const Result&)> check;
  // Skipped on the server after an earlier statement failed.
  bool skipped = false;
};

// Statements go to the server in a pipeline: a write inside a transaction
// is sent with whatever next waits for an answer (a read, the commit), an
// unlock without waiting at all, so a change of the log costs a round trip
// for each answer it needs rather than for each statement.
class Session {
 public:
  // Connects. On failure: null, and in error the server (host, port,
  // database) and libpq's reason; with `later`, a session lost from the
  // start instead, which makes its connection as a lost one does (null
  // only when libpq cannot be had).
  static std::unique_ptr<Session> Connect(const std::string& conninfo, std::string& error,
                                          bool later = false);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one statement. `rerun`: it changes nothing, so it may run again
  // on a connection made anew when the old one turned out to be gone.
  int16_t Run(const std::string& sql, const std::vector<Param>& params, Result* out = nullptr,
              bool rerun = false);
  // Statements without parameters (the schema).
  int16_t RunScript(const std::string& sql);
  // Sends a statement and goes on; its answer comes with whatever waits
  // next (Wait). Inside a transaction a failure fails the transaction: the
  // next answer waited for, or the commit, reports it.
  std::shared_ptr<Answer> Send(const std::string& sql, const std::vector<Param>& params);
  // Waits for the answer (and for everything sent before it): its status.
  int16_t Wait(Answer& answer);
  // A write: inside a transaction sent ahead (0, or the failure of one
  // sent before), outside one run at once.
  int16_t Write(const std::string& sql, const std::vector<Param>& params,
                std::function<int16_t(const Result&)> check = nullptr);
  // A write whose answer is wanted later (a new record's identity).
  std::shared_ptr<Answer> SendWrite(const std::string& sql, const std::vector<Param>& params,
                                    std::function<int16_t(const Result&)> check);
  // Counts the transactions begun: what was read in one is known to be of
  // the same one.
  long TransactionSerial() const { return transactions_; }
  // A statement sent ahead took the lock on (space, id) on the server: the
  // next Lock of it takes it over without a statement. One not taken over
  // by the end of the transaction is let go.
  void LockTaken(int32_t space, int64_t id);
  // The lock wait that statements sent ahead wait, set first when it is
  // another (sent ahead too).
  void SendLockTimeout(std::chrono::milliseconds wait);
  void SendDefaultLockTimeout();
  bool InTransaction() const { return inTransaction_; }
  // The first failure of the transaction under way: 0 while none.
  int16_t Failed() const { return deferred_; }
  // A transaction of several Runs: Begin, then Commit or Rollback. A
  // transaction begun inside another is part of it: only the outermost
  // reaches the server, and a rollback anywhere undoes all of it.
  int16_t Begin();
  int16_t Commit();
  void Rollback();

  // Advisory locks on (space, id), counted. Inside a transaction they are
  // the transaction's: its commit or rollback releases them on the server,
  // and an Unlock before that only stops counting them. Outside one they
  // are the session's until Unlock (or the end of the session): a caller
  // that must not hold the others past a limit takes its locks inside a
  // transaction.
  int16_t Lock(int32_t space, int64_t id, std::chrono::milliseconds wait);
  void Unlock(int32_t space, int64_t id);
  bool Holds(int32_t space, int64_t id) const {
    return xactLocks_.count({space, id}) > 0 || locks_.count({space, id}) > 0;
  }

  // Where news arrives: the connection's socket; while the connection is
  // lost, a descriptor that becomes readable when a connection made in the
  // background is ready for ReadNews to take over.
  int Socket();
  bool ReadNews(std::vector<std::string>& payloads);
  void SetNewsListener(std::function<void()> waiting, std::function<void(bool)> changed) {
    waiting_ = std::move(waiting);
    changed_ = std::move(changed);
  }

  // What may give up a wait for the server's answer (ContestServer).
  void SetInterrupt(int fd, std::function<bool()> given) {
    interruptFd_ = fd;
    interrupted_ = std::move(given);
  }

  std::string Where() const;
  // Connections made since the first (tests).
  int Reconnects() const { return reconnects_; }
  // Times this session waited for the server's answer, and statements it
  // sent, since it was made (tests and benchmarks).
  long RoundTrips() const { return roundTrips_; }
  long Statements() const { return statements_; }

  static constexpr const char* kChannel = "kelvor";
  // Every statement ends within this long on the server (a lock wait gets
  // its own time and a second more), and the answer is waited for two
  // seconds beyond it: a server that has not answered by then (its process
  // stopped, a network that swallows everything) is given up as lost, so
  // that no station freezes for as long as its server hangs.
  static constexpr long kStatementTimeoutMs = 6000;
  static constexpr long kAnswerMarginMs = 2000;
  // A statement that waits for a row another session is writing waits this
  // long at most; a wait lock sets its own time.
  static constexpr long kDefaultLockTimeoutMs = 5000;
  // A session left inside a transaction this long without a statement (its
  // workstation stopped or suspended in the middle of a change) is ended
  // by the server, and with it the transaction and its locks.
  static constexpr long kIdleInTransactionMs = 10000;

 private:
  Session(PGconn* conn, std::string conninfo) : conn_(conn), conninfo_(std::move(conninfo)) {}
  int16_t SetUp();
  bool Lost() const;
  int16_t EnsureConnected();
  int16_t Failure(PGresult* r);
  // The connection turned out to be gone: the server has dropped this
  // session's locks. `told`: the caller of the failing call hears of it.
  // The listener hears of it once.
  void Dropped(bool told);
  // Made again: the listener hears of the new descriptor.
  void Reconnected();
  // The answer to what was sent, waited for no longer than the statement
  // may take and a margin; null (and the connection broken) when none came.
  PGresult* Await();
  // Until the socket has input (or takes output, while `unsent`), and
  // that input is read: false when the connection failed, time is up or
  // the wait was given up (the connection is done with then).
  bool AwaitSocket(std::chrono::steady_clock::time_point deadline, bool unsent);
  void TakeNotifications();
  // The pipeline: what was sent and waits for its answer, in order.
  struct Pending {
    enum class Kind { kPrepare, kStatement, kSync } kind;
    std::shared_ptr<Answer> answer;  // none: nobody waits for it
    std::string sql;                 // of a prepare
  };
  std::shared_ptr<Answer> SendStatement(const std::string& sql, const std::vector<Param>& params,
                                        bool prepare, bool answered);
  void Sync();
  // Takes answers until `until` is answered (null: all of them); false
  // (and every answer a failure) when the connection failed.
  bool Drain(const Answer* until);
  void TakeResult();
  void Complete(Pending& done, PGresult* r);
  void FailPending();
  // A failure skips the rest of its batch: the preparations in it are
  // forgotten.
  void ForgetSkippedPrepares();
  // Leaves and enters pipeline mode around a script.
  bool LeavePipeline();
  void EnterPipeline();
  // The transaction is over, and with it its locks.
  void EndTransactionLocks();
  // Connecting again in the background while the program waits.
  struct Return;
  void StartReturning();
  void StopReturning();
  bool Adopt();
  // Takes a connection over as this session's; false when it would not
  // set up.
  bool Replace(PGconn* conn);

  PGconn* conn_;
  const std::string conninfo_;
  std::shared_ptr<Return> return_;
  std::thread returning_;
  std::map<std::string, std::string> prepared_;  // SQL -> statement name
  std::map<std::pair<int32_t, int64_t>, int> locks_;      // the session's
  std::map<std::pair<int32_t, int64_t>, int> xactLocks_;  // the transaction's
  std::set<std::pair<int32_t, int64_t>> taken_;  // locked ahead, not yet Lock()ed
  std::deque<Pending> pending_;
  PGresult* current_ = nullptr;  // the answer of the front, its end not yet read
  bool unsynced_ = false;        // sent since the last sync
  bool sentSinceWait_ = false;   // sent since answers were last waited for
  int16_t segmentFailure_ = 0;   // the first failure since the last sync
  int16_t deferred_ = 0;         // the first failure in this transaction
  bool wroteInTransaction_ = false;
  int prepares_ = 0;
  long transactions_ = 0;
  std::deque<std::string> news_;
  std::function<void()> waiting_;
  std::function<void(bool)> changed_;  // lost (false) or made again (true)
  int interruptFd_ = -1;
  std::function<bool()> interrupted_;
  bool lossTold_ = false;
  long lockTimeoutMs_ = -1;
  long statementTimeoutMs_ = 0;
  int reconnects_ = 0;
  long roundTrips_ = 0;
  long statements_ = 0;
  bool inTransaction_ = false;
  int depth_ = 0;           // Begins not yet committed
  bool locksLost_ = false;  // dropped with nobody told yet
  bool broken_ = false;     // failed in a way libpq has not noticed yet
  bool readingNews_ = false;
  std::chrono::steady_clock::time_point nextAttempt_{};
};

}  // namespace kelvor::pg
