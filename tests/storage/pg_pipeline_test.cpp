// The session's pipeline inside a transaction when a statement meets a
// lock another session holds: the transaction begins again by itself, and
// what was sent behind the failed statement runs when it is sent again.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

#include "base/storage/pg_backend.h"
#include "base/storage/pg_session.h"
#include "base/storage/record_manager.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

// A statement this session has never sent before goes out with its
// preparation; behind a lock that cannot be had, that preparation never
// runs. Sent again before the session has read so far, it runs all the
// same, in a transaction that is still good.
TEST(PgPipeline, AStatementFirstSentBehindAHeldLockRunsWhenSentAgain) {
  const std::string uri = PgServer::Get().NewDatabase();
  PGconn* other = PQconnectdb(uri.c_str());
  ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
  PQclear(PQexec(other, "SELECT pg_advisory_lock(7, 7)"));

  std::string error;
  std::shared_ptr<PgBackend> backend = PgBackend::Connect(uri, error);
  ASSERT_TRUE(backend) << error;
  pg::Session& s = backend->Session();
  ASSERT_EQ(s.Begin(), 0);
  s.SendLockTimeout(std::chrono::milliseconds(1));
  std::shared_ptr<pg::Answer> held = s.Send("SELECT pg_advisory_lock(7, $1::int4)", {pg::Text("7")});
  s.SendDefaultLockTimeout();
  const std::string behind = "SELECT $1::int4 + 1";
  std::shared_ptr<pg::Answer> skipped = s.Send(behind, {pg::Text("41")});
  EXPECT_EQ(s.Wait(*held), status::kRecordLocked);

  std::shared_ptr<pg::Answer> again = s.Send(behind, {pg::Text("41")});
  ASSERT_EQ(s.Wait(*again), 0);
  ASSERT_EQ(again->result.Rows(), 1);
  EXPECT_EQ(again->result.Int(0, 0), 42);
  EXPECT_TRUE(skipped->skipped);
  EXPECT_EQ(s.Commit(), 0);
  PQfinish(other);
}

}  // namespace
}  // namespace kelvor::test
