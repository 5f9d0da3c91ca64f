// The session's pipeline: statements sent without waiting, their answers
// taken in order when something waits for one. A sync after each batch
// that is waited for marks where a failure stops skipping statements.
#include <algorithm>
#include <cstring>

#include "base/storage/pg_session.h"
#include "base/storage/record_manager.h"

namespace kelvor::pg {
namespace {

void Fail(const std::shared_ptr<Answer>& a, int16_t st) {
  if (!a || a->done) return;
  a->done = true;
  a->status = st;
}

}  // namespace

std::shared_ptr<Answer> Session::SendStatement(const std::string& sql,
                                               const std::vector<Param>& params, bool prepare,
                                               bool answered) {
  auto a = answered ? std::make_shared<Answer>() : nullptr;
  const int16_t st = EnsureConnected();
  if (st != status::kOk) {
    Fail(a, st);
    if (inTransaction_ && deferred_ == 0) deferred_ = st;
    return a;
  }
  const char* name = "";
  if (prepare) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
      std::string made = "k" + std::to_string(++prepares_);
      if (!Pq().PQsendPrepare(conn_, made.c_str(), sql.c_str(), int(params.size()), nullptr)) {
        broken_ = true;
        FailPending();
        Fail(a, status::kNotLoaded);
        return a;
      }
      pending_.push_back({Pending::Kind::kPrepare, nullptr, sql});
      it = prepared_.emplace(sql, std::move(made)).first;
    }
    name = it->second.c_str();
  }
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const Param& p : params) {
    // An empty value must still be a value, never SQL's null.
    values.push_back(p.value.empty() ? "" : p.value.data());
    lengths.push_back(int(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  ++statements_;
  const int sent = prepare
                       ? Pq().PQsendQueryPrepared(conn_, name, int(params.size()), values.data(),
                                                  lengths.data(), formats.data(), 1)
                       : Pq().PQsendQueryParams(conn_, sql.c_str(), int(params.size()), nullptr,
                                                values.data(), lengths.data(), formats.data(), 1);
  if (!sent) {
    broken_ = true;
    FailPending();
    Fail(a, status::kNotLoaded);
    return a;
  }
  pending_.push_back({Pending::Kind::kStatement, a, ""});
  unsynced_ = true;
  sentSinceWait_ = true;
  return a;
}

std::shared_ptr<Answer> Session::Send(const std::string& sql, const std::vector<Param>& params) {
  return SendStatement(sql, params, true, true);
}

std::shared_ptr<Answer> Session::SendWrite(const std::string& sql, const std::vector<Param>& params,
                                           std::function<int16_t(const Result&)> check) {
  if (inTransaction_) wroteInTransaction_ = true;
  std::shared_ptr<Answer> a = SendStatement(sql, params, true, true);
  if (!a->done) a->check = std::move(check);
  return a;
}

int16_t Session::Write(const std::string& sql, const std::vector<Param>& params,
                       std::function<int16_t(const Result&)> check) {
  std::shared_ptr<Answer> a = SendWrite(sql, params, std::move(check));
  if (inTransaction_) return deferred_;
  int16_t st = Wait(*a);
  if (st == status::kNotLoaded && Lost()) Dropped(true);
  return st;
}

void Session::Sync() {
  if (!unsynced_ || Lost()) return;
  if (!Pq().PQpipelineSync(conn_)) {
    broken_ = true;
    FailPending();
    return;
  }
  pending_.push_back({Pending::Kind::kSync, nullptr, ""});
  unsynced_ = false;
}

int16_t Session::Wait(Answer& answer) {
  if (!answer.done) {
    Sync();
    Drain(&answer);
  }
  if (!answer.done) return status::kNotLoaded;
  // A statement skipped after a failure inside a transaction reports that
  // failure.
  if (answer.status != status::kOk && deferred_ != 0) return deferred_;
  return answer.status;
}

bool Session::Drain(const Answer* until) {
  if (pending_.empty()) return true;
  // Answers to statements sent in an earlier flush are on their way
  // already: waiting for them is no further round trip.
  if (sentSinceWait_) ++roundTrips_;
  sentSinceWait_ = false;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(statementTimeoutMs_ + kAnswerMarginMs);
  while (!pending_.empty() && !(until && until->done)) {
    const int unsent = Pq().PQflush(conn_);
    if (unsent < 0) break;
    if (unsent == 0 && !Pq().PQisBusy(conn_)) {
      TakeResult();
      continue;
    }
    if (!AwaitSocket(deadline, unsent != 0)) break;
  }
  TakeNotifications();
  if (pending_.empty() || (until && until->done)) return true;
  // No answer in time, or the connection failed: this connection is done
  // with (the next call makes another).
  broken_ = true;
  FailPending();
  return false;
}

void Session::TakeResult() {
  Pending& front = pending_.front();
  PGresult* r = Pq().PQgetResult(conn_);
  if (front.kind == Pending::Kind::kSync) {
    if (r && Pq().PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
      pending_.pop_front();
      segmentFailure_ = 0;
    } else if (!r && Lost()) {
      FailPending();
    }
    Pq().PQclear(r);
    return;
  }
  if (r) {
    // Of several results the first stands.
    if (current_)
      Pq().PQclear(r);
    else
      current_ = r;
    return;
  }
  Pending done = std::move(front);
  pending_.pop_front();
  PGresult* answer = current_;
  current_ = nullptr;
  Complete(done, answer);
}

void Session::Complete(Pending& done, PGresult* r) {
  const ExecStatusType rs = Pq().PQresultStatus(r);
  int16_t st = status::kOk;
  if (rs == PGRES_PIPELINE_ABORTED) {
    st = segmentFailure_ != 0 ? segmentFailure_ : status::kIoError;
    if (done.answer) done.answer->skipped = true;
  } else if (rs != PGRES_TUPLES_OK && rs != PGRES_COMMAND_OK) {
    st = Failure(r);
    // Its statement's preparation was skipped: it never ran either.
    const char* state = Pq().PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (done.answer && state && std::strcmp(state, "26000") == 0) done.answer->skipped = true;
    if (segmentFailure_ == 0) {
      segmentFailure_ = st;
      ForgetSkippedPrepares();
    }
    // Outside a transaction the batch was one, undone with what it set.
    if (!inTransaction_) lockTimeoutMs_ = -1;
    if (inTransaction_ && deferred_ == 0) {
      // A lock another workstation holds, met before anything was
      // written or locked in the transaction: it starts again (the
      // session's own locks stay) and the caller tries again. Any other
      // failure fails it, as a rollback would take its locks along.
      if (st == status::kRecordLocked && !wroteInTransaction_ && xactLocks_.empty() &&
          taken_.empty()) {
        SendStatement("ROLLBACK", {}, false, false);
        SendStatement("BEGIN", {}, false, false);
        lockTimeoutMs_ = -1;  // set inside what was rolled back
      } else {
        deferred_ = st;
      }
    }
  }
  if (st == status::kOk && done.answer && done.answer->check) {
    Result seen;
    seen.Reset(r);
    st = done.answer->check(seen);
    seen.Swap(done.answer->result);
    r = nullptr;
    if (st != status::kOk && inTransaction_ && deferred_ == 0) deferred_ = st;
  }
  if (done.kind == Pending::Kind::kPrepare && st != status::kOk) prepared_.erase(done.sql);
  if (done.answer) {
    done.answer->done = true;
    done.answer->status = st;
    if (r) {
      done.answer->result.Reset(st == status::kOk ? r : nullptr);
      if (st != status::kOk) Pq().PQclear(r);
    }
  } else {
    Pq().PQclear(r);
  }
}

void Session::ForgetSkippedPrepares() {
  // Up to the sync the server skips everything, preparations too: a
  // statement sent again before their answers are read must be prepared
  // anew, not run by a name the server never made.
  for (Pending& p : pending_) {
    if (p.kind == Pending::Kind::kSync) break;
    if (p.kind != Pending::Kind::kPrepare) continue;
    prepared_.erase(p.sql);
    p.sql.clear();  // its answer leaves a newer preparation alone
  }
}

void Session::FailPending() {
  Pq().PQclear(current_);
  current_ = nullptr;
  for (Pending& p : pending_) Fail(p.answer, status::kNotLoaded);
  pending_.clear();
  unsynced_ = false;
  segmentFailure_ = 0;
  if (inTransaction_ && deferred_ == 0) deferred_ = status::kNotLoaded;
}

bool Session::LeavePipeline() {
  Sync();
  if (!Drain(nullptr)) return false;
  return Pq().PQexitPipelineMode(conn_) == 1;
}

void Session::EnterPipeline() {
  if (Pq().PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && !Pq().PQenterPipelineMode(conn_))
    broken_ = true;
}

void Session::LockTaken(int32_t space, int64_t id) {
  // Held already, the server counts it twice now: both go with the end of
  // the transaction.
  if (!Holds(space, id)) taken_.insert({space, id});
}

void Session::SendLockTimeout(std::chrono::milliseconds wait) {
  if (wait.count() == lockTimeoutMs_) return;
  const long statement = std::max(kStatementTimeoutMs, long(wait.count()) + 1000);
  const std::string ms = std::to_string(wait.count()), limit = std::to_string(statement);
  SendStatement(
      "SELECT set_config('lock_timeout', $1, false), set_config('statement_timeout', $2, false)",
      {Text(ms), Text(limit)}, true, false);
  lockTimeoutMs_ = long(wait.count());
  statementTimeoutMs_ = statement;
}

void Session::SendDefaultLockTimeout() {
  SendLockTimeout(std::chrono::milliseconds(kDefaultLockTimeoutMs));
}

}  // namespace kelvor::pg
