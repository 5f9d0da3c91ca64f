// The server lost in the middle of a contest: the contact waits on the
// workstation and the entry goes on, the frame says so, and the program
// reconnects by itself and sends what waited, with no contact lost,
// doubled or counted twice.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include "app/logging_script.h"
#include "app/workstation.h"
#include "base/storage/contest_server.h"

namespace kelvor::test {
namespace {

// Statements for the test's database from outside the program.
void Sql(const std::string& uri, const std::string& sql) {
  PGconn* c = PQconnectdb(uri.c_str());
  PGresult* r = PQexec(c, sql.c_str());
  EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
      << PQerrorMessage(c);
  PQclear(r);
  PQfinish(c);
}

// The number of the table that holds a keyed file.
std::string TableOf(const std::string& uri, const std::string& file) {
  PGconn* c = PQconnectdb(uri.c_str());
  const char* values[] = {file.c_str()};
  PGresult* r = PQexecParams(c, "SELECT id FROM kelvor_files WHERE name = $1", 1, nullptr, values,
                             nullptr, nullptr, 0);
  std::string t = PQntuples(r) == 1 ? "kelvor_file_" + std::string(PQgetvalue(r, 0, 0)) : "";
  PQclear(r);
  PQfinish(c);
  return t;
}

// The next write of `table` ends the writer's session on the server, as
// a network that fails just then would; once (the count of cuts is a
// sequence, which the rollback of the cut-off change does not undo), so
// that the change made again on the next connection goes through.
void CutTheLineAt(const std::string& uri, const std::string& table) {
  Sql(uri,
      "CREATE SEQUENCE cuts; CREATE FUNCTION cut() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN IF nextval('cuts') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
      "END IF; RETURN NEW; END $$;"
      "CREATE TRIGGER cut BEFORE INSERT OR UPDATE ON " +
          table + " FOR EACH ROW EXECUTE FUNCTION cut()");
}
void MendTheLine(const std::string& uri, const std::string& table) {
  Sql(uri, "DROP TRIGGER cut ON " + table + "; DROP FUNCTION cut(); DROP SEQUENCE cuts");
}

TEST(ServerLost, StoppedTheContactWaitsHereAndGoesInWhenTheServerIsBack) {
  LogHarness h;
  h.OnServer();
  h.Setup();
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  h.Then([&] { PgServer::Get().Stop(true); });
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 30), "W1AW kept on this workstation,");
    EXPECT_EQ(h.Text(23, 44, 22), " Server not reachable ");
    EXPECT_EQ(h.Text(23, 67, 11), " 1 waiting ");
    EXPECT_EQ(h.Text(20, 8, 10), std::string(10, ' '));  // a new entry
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(ReadFile(h.File("TEST.WAIT")).substr(0, 48),
              "W FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD");
    PgServer::Get().Start();
    ASSERT_TRUE(ServerBack(*h.program));
  });
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "2", "4"));
    EXPECT_EQ(h.Text(23, 42, 38), std::string(38, '\xcd'));
    EXPECT_EQ(ReadFile(h.File("TEST.WAIT")), "");
  });
  h.Type("B\r");
  h.Then([&] {
    const std::string note = "Server back: 1 waiting logged.";
    EXPECT_EQ(h.Text(24, 1, int(note.size())), note);
    // The news of the other workstations comes again too.
    OtherWorkstation other(h.storeUri, "FM05");
    ASSERT_EQ(other.Log('B', "N2XX", "FN20"), EntryOutcome::kLogged);
    ASSERT_TRUE(NewsArrives(h));
  });
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("3", "3", "3", "9")); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(),
            "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN20 N2XX       11/29/91 14:05 ADD\r\n");
}

// An idle station marks a lost server on the frame as soon as its
// connection shows it gone, a call taken meanwhile says on row 24 that it
// could not be checked, and the mark goes when the connection is back.
TEST(ServerLost, AnIdleStationShowsTheLostServerAndTheCheckThatCouldNotRun) {
  const std::string mark = " Server not reachable ";
  const std::string rule(38, '\xcd');
  LogHarness h;
  h.OnServer();
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(h.Text(23, 42, 38), rule);
    PgServer::Get().Stop(true);
  });
  h.Pause(2);  // the dispatches that read the server's last words and the end
  h.Then([&] { EXPECT_EQ(h.Text(23, 44, int(mark.size())), mark); });
  h.Type("B\r\rW1AW\r");
  h.Then([&] {
    const std::string note =
        "Checked on this workstation only: the others' latest contacts are not known.";
    EXPECT_EQ(h.Text(24, 1, int(note.size())), note);
    PgServer::Get().Start();
    // The connection made again in the background is news.
    pollfd news{h.program->files.records.Server()->NewsDescriptor(), POLLIN, 0};
    ASSERT_EQ(poll(&news, 1, 30000), 1);
  });
  h.Then([&] { EXPECT_EQ(h.Text(23, 42, 38), rule); });
  h.Type("FN42\r");
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(h.Text(24, 1, 5), "1Help");  // the note was for that entry
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

// Cut off in the middle of the change: at the log text line, or at the
// score. The contact waits here and goes in once, counted once, when the
// connection is made again.
TEST(ServerLost, CutOffInTheChangeTheContactWaitsAndIsCountedOnce) {
  for (const char* where : {"TEST.DT5", "TEST.DT3"}) {
    SCOPED_TRACE(where);
    LogHarness h;
    h.OnServer();
    std::string table;
    h.Setup();
    TypeContact(h, 'B', 0, "K1ABC", "FN31");
    h.Then([&] {
      table = std::string(where) == "TEST.DT5" ? "kelvor_log_text" : TableOf(h.storeUri, where);
      CutTheLineAt(h.storeUri, table);
    });
    TypeContact(h, 'B', 0, "W1AW", "FN42");
    h.Then([&] {
      EXPECT_EQ(h.Text(19, 42, 30), "W1AW kept on this workstation,");
      EXPECT_EQ(h.Text(20, 8, 10), std::string(10, ' '));
      ASSERT_TRUE(SentOrServerBack(*h.program));
    });
    h.Then([&] {
      EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "2", "4"));
      EXPECT_TRUE(h.program->logbook.waiting.empty());
    });
    h.Key(AltFKey(6));
    h.Then([&] { EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("2", "2", "2", "4")); });
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
    MendTheLine(h.storeUri, table);
    h.program.reset();
    EXPECT_EQ(h.ContactLines(),
              "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
              "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n");
    // The next start finds everything in step.
    h.Setup();
    h.Then([&] { EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' ')); });
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
  }
}

}  // namespace
}  // namespace kelvor::test
