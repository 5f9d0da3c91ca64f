// The store on a PostgreSQL server in what only it does: names and values
// that look like SQL, the contests' records and log text, news between
// workstations, and a server that goes away and comes back.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>

#include "base/storage/contest_server.h"
#include "base/storage/pg_backend.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

class PgStore : public ::testing::Test {
 protected:
  std::shared_ptr<PgBackend> Connect() {
    std::string error;
    auto b = PgBackend::Connect(uri, error);
    EXPECT_TRUE(b) << error;
    return b;
  }
  const std::string uri = PgServer::Get().NewDatabase();
};

bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return fd >= 0 && poll(&p, 1, ms) == 1;
}

TEST_F(PgStore, NamesAndValuesThatLookLikeSqlAreOnlyNamesAndValues) {
  auto backend = Connect();
  ASSERT_TRUE(backend);
  RecordManager rm(backend);
  const std::string names[] = {"X'); DROP TABLE kelvor_files; --.DT2", "A\"B;C.DT2",
                               "kelvor_file_1.DT2", "TEST.DT2"};
  for (const std::string& name : names) {
    ASSERT_EQ(CreateFile(rm, name, LogFileSpec()), 0) << name;
    KeyedFile<QsoRecord> f;
    ASSERT_EQ(OpenFile(rm, f, name), 0) << name;
    f.record = Qso("FM05", 'B', "FN31", "K1'--;");
    f.record.stationState[0] = '\0';  // bytes, not text: a zero byte stays
    ASSERT_EQ(Call(rm, op::kInsert, f), 0) << name;
  }
  // Every file is its own, and holds its one record.
  for (const std::string& name : names) {
    KeyedFile<QsoRecord> f;
    ASSERT_EQ(OpenFile(rm, f, name), 0) << name;
    ASSERT_EQ(Call(rm, op::kGetFirst, f), 0) << name;
    EXPECT_EQ(GetTrimmed(f.record.call), "K1'--;");
    EXPECT_EQ(f.record.stationState[0], '\0');
    EXPECT_EQ(Call(rm, op::kGetNext, f), status::kEndOfFile) << name;
  }

  ContestServer& server = *backend->Server();
  const std::string odd = "Z'); DELETE FROM kelvor_log_text; --";
  ASSERT_EQ(server.AppendLine("TEST", "FM05 NC B 3 FN31 W1AW"), 0);
  ASSERT_EQ(server.AppendLine(odd, "it's; a line"), 0);
  ASSERT_EQ(server.WriteConfig(odd, std::string("OK\0'\x80", 5)), 0);
  std::vector<std::string> lines;
  ASSERT_EQ(server.ReadLines("TEST", lines), 0);
  EXPECT_EQ(lines, std::vector<std::string>{"FM05 NC B 3 FN31 W1AW"});
  ASSERT_EQ(server.ReadLines(odd, lines), 0);
  EXPECT_EQ(lines, std::vector<std::string>{"it's; a line"});
  std::string record;
  ASSERT_EQ(server.ReadConfig(odd, record), 0);
  EXPECT_EQ(record, std::string("OK\0'\x80", 5));

  // A connection string with SQL in it is only a connection string.
  std::string error;
  EXPECT_FALSE(PgBackend::Connect(uri + "'; DROP DATABASE postgres; --", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Connect());
}

TEST_F(PgStore, ConfigurationRecordAndLogTextBelongToTheirContest) {
  auto backend = Connect();
  ASSERT_TRUE(backend);
  ContestServer& server = *backend->Server();
  std::string record = "untouched";
  bool holds = true;
  // Nothing is there before the first write, not even the tables.
  EXPECT_EQ(server.ReadConfig("FD", record), status::kKeyNotFound);
  EXPECT_EQ(record, "untouched");
  ASSERT_EQ(server.HoldsContest("FD", holds), 0);
  EXPECT_FALSE(holds);

  ASSERT_EQ(server.WriteConfig("FD", "first"), 0);
  ASSERT_EQ(server.WriteConfig("FD", "second"), 0);
  for (int i = 0; i < 30; ++i)
    ASSERT_EQ(server.AppendLine(i % 3 ? "FD" : "VHF", "line " + std::to_string(i)), 0);
  ASSERT_EQ(server.ReadConfig("FD", record), 0);
  EXPECT_EQ(record, "second");
  EXPECT_EQ(server.ReadConfig("VHF", record), status::kKeyNotFound);
  std::vector<std::string> lines;
  ASSERT_EQ(server.ReadLines("FD", lines), 0);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 29");  // in the order they came
  for (const char* contest : {"FD", "VHF"}) {
    ASSERT_EQ(server.HoldsContest(contest, holds), 0);
    EXPECT_TRUE(holds) << contest;
  }
  ASSERT_EQ(server.HoldsContest("JUNE", holds), 0);
  EXPECT_FALSE(holds);
  RecordManager rm(backend);
  ASSERT_EQ(CreateFile(rm, "JUNE.DT3", ScoreFileSpec()), 0);
  ASSERT_EQ(server.HoldsContest("JUNE", holds), 0);
  EXPECT_TRUE(holds);
}

TEST_F(PgStore, NewsOfAWriteReachesTheOtherWorkstationsOnly) {
  auto writer = Connect(), reader = Connect();
  ASSERT_TRUE(writer && reader);
  RecordManager w(writer), r(reader);
  ContestServer &ws = *writer->Server(), &rs = *reader->Server();
  int waiting = 0;
  rs.SetNewsListener([&] { ++waiting; }, nullptr);
  ASSERT_EQ(CreateFile(w, "TEST.DT3", ScoreFileSpec()), 0);
  KeyedFile<ScoreRecord> f;
  ASSERT_EQ(OpenFile(w, f, "TEST.DT3"), 0);
  SetText(f.record.key, "FM05");
  ASSERT_EQ(Call(w, op::kInsert, f), 0);
  ASSERT_EQ(ws.AppendLine("TEST", "a line"), 0);
  f.record.counters[1].qsos = 1;
  ASSERT_EQ(Call(w, op::kUpdate, f), 0);

  // Deadlines a loaded machine cannot reach; each wait ends with the news.
  ASSERT_TRUE(Readable(rs.NewsDescriptor(), 60000));
  std::vector<std::string> news;
  for (int i = 0; i < 600 && news.size() < 3; ++i) {
    Readable(rs.NewsDescriptor(), 100);
    ASSERT_TRUE(rs.ReadNews(news));
  }
  EXPECT_EQ(news, (std::vector<std::string>{"TEST.DT3", "TEST.DT5", "TEST.DT3"}));
  // The writer hears nothing of its own writes.
  std::vector<std::string> own;
  EXPECT_FALSE(Readable(ws.NewsDescriptor(), 100) && ws.ReadNews(own) && !own.empty());
  EXPECT_TRUE(own.empty());

  // News that came in with the answer to another call waits for ReadNews;
  // the descriptor does not show it, the listener does.
  ASSERT_EQ(Call(w, op::kUpdate, f), 0);
  ASSERT_TRUE(Readable(rs.NewsDescriptor(), 60000));  // it has reached the reader's connection
  KeyedFile<ScoreRecord> g;
  ASSERT_EQ(OpenFile(r, g, "TEST.DT3"), 0);
  EXPECT_EQ(waiting, 1);
  news.clear();
  ASSERT_TRUE(rs.ReadNews(news));
  EXPECT_EQ(news, std::vector<std::string>{"TEST.DT3"});
  // A write that fails tells nobody.
  g.record = f.record;
  EXPECT_EQ(Call(r, op::kInsert, g), status::kDuplicateKey);
  own.clear();
  EXPECT_FALSE(Readable(ws.NewsDescriptor(), 200) && ws.ReadNews(own) && !own.empty());
}

// The start-up's whole-file check on the server: one look at every record
// at once, so another station's inserts are no damage, while a record of
// the wrong length or a file of another kind is.
TEST_F(PgStore, TheWholeFileCheckFindsDamageButNotOtherStationsWriting) {
  auto backend = Connect();
  ASSERT_TRUE(backend);
  RecordManager rm(backend), other(Connect());
  ASSERT_EQ(CreateFile(rm, "TEST.DT2", LogFileSpec()), 0);
  KeyedFile<QsoRecord> f, g;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT2"), 0);
  ASSERT_EQ(OpenFile(other, g, "TEST.DT2"), 0);
  auto verify = [&](std::string spec) {
    std::string key;
    int16_t st = -1, length = int16_t(spec.size());
    rm.BtrieveCall(op::kVerify, st, f.position,
                   {reinterpret_cast<uint8_t*>(spec.data()), spec.size()}, length, key, 0);
    return st;
  };
  for (int i = 0; i < 20; ++i) {
    g.record = Qso("FM05", 'B', "FN" + std::to_string(10 + i), "W1AW");
    ASSERT_EQ(Call(other, op::kInsert, g), 0);
    EXPECT_EQ(verify(LogFileSpec()), 0) << i;
  }
  EXPECT_EQ(verify(ScoreFileSpec()), status::kIoError);

  PGconn* sql = PQconnectdb(uri.c_str());
  ASSERT_EQ(PQstatus(sql), CONNECTION_OK) << PQerrorMessage(sql);
  PGresult* r = PQexec(sql,
                       "UPDATE kelvor_file_1 SET data = substring(data from 1 for 10) "
                       "WHERE id = (SELECT min(id) FROM kelvor_file_1)");
  EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(sql);
  PQclear(r);
  PQfinish(sql);
  EXPECT_EQ(verify(LogFileSpec()), status::kIoError);
}

TEST_F(PgStore, ALostServerGivesTwentyAndTheSessionComesBackByItself) {
  auto backend = Connect();
  ASSERT_TRUE(backend);
  RecordManager rm(backend);
  ASSERT_EQ(CreateFile(rm, "TEST.DT3", ScoreFileSpec()), 0);
  KeyedFile<ScoreRecord> f;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT3"), 0);
  for (const char* grid : {"FM05", "EM95"}) {
    SetText(f.record.key, grid);
    ASSERT_EQ(Call(rm, op::kInsert, f), 0);
  }
  int reconnected = 0;
  int lost = 0;
  backend->Server()->SetNewsListener(nullptr,
                                     [&](bool connected) { ++(connected ? reconnected : lost); });
  std::string key = "FM05";
  ASSERT_EQ(Call(rm, op::kGetEqual + op::kMultiNoWaitLock, f, key), 0);

  PgServer::Get().Stop(true);
  key = "EM95";
  EXPECT_EQ(Call(rm, op::kGetEqual, f, key), status::kNotLoaded);
  EXPECT_EQ(Call(rm, op::kInsert, f), status::kNotLoaded);
  EXPECT_EQ(lost, 1);  // told once, however many calls find it lost
  // While it is lost the news descriptor waits for the connection made
  // again in the background.
  const int waiting = backend->Server()->NewsDescriptor();
  ASSERT_GE(waiting, 0);
  EXPECT_FALSE(Readable(waiting, 300));
  std::vector<std::string> news;
  EXPECT_FALSE(backend->Server()->ReadNews(news));
  PgServer::Get().Start();
  ASSERT_TRUE(Readable(waiting, 6000));
  EXPECT_TRUE(backend->Server()->ReadNews(news));
  EXPECT_EQ(reconnected, 1);
  const int socket = backend->Server()->NewsDescriptor();
  EXPECT_GE(socket, 0);
  EXPECT_FALSE(Readable(socket, 100));

  // The lock held before went with the old session (the call that found
  // the server gone said 20): calls go on, another workstation may take it.
  key = "EM95";
  ASSERT_EQ(Call(rm, op::kGetEqual, f, key), 0);
  EXPECT_EQ(GetTrimmed(f.record.key), "EM95");
  EXPECT_EQ(reconnected, 1);
  auto other = Connect();
  ASSERT_TRUE(other);
  RecordManager rm2(other);
  KeyedFile<ScoreRecord> g;
  ASSERT_EQ(OpenFile(rm2, g, "TEST.DT3"), 0);
  key = "FM05";
  EXPECT_EQ(Call(rm2, op::kGetEqual + op::kMultiNoWaitLock, g, key), 0);
  // ... and this workstation sees it held.
  key = "FM05";
  EXPECT_EQ(Call(rm, op::kGetEqual + op::kMultiNoWaitLock, f, key), status::kRecordLocked);

  // A server restarted under a session that holds locks: the call that
  // finds out says 20 (its locks are gone), the next one works.
  key = "EM95";
  ASSERT_EQ(Call(rm, op::kGetEqual + op::kMultiNoWaitLock, f, key), 0);
  PgServer::Get().Stop(false);
  PgServer::Get().Start();
  key = "EM95";
  EXPECT_EQ(Call(rm, op::kGetEqual, f, key), status::kNotLoaded);
  usleep(1100 * 1000);
  key = "EM95";
  EXPECT_EQ(Call(rm, op::kGetEqual, f, key), 0);
  EXPECT_EQ(reconnected, 2);

  // A server that comes back while nobody calls: the first call finds a
  // connection again at once, without waiting out the pause.
  PgServer::Get().Stop(true);
  PgServer::Get().Start();
  key = "EM95";
  EXPECT_EQ(Call(rm, op::kGetEqual, f, key), 0);
  EXPECT_EQ(reconnected, 3);
}

TEST(PgConnect, AnUnreachableServerIsNamedWithTheReason) {
  TempDir dir;
  std::string error;
  const std::string uri = "postgresql:///nodb?host=" + dir.path().string() + "&port=5999";
  EXPECT_FALSE(PgBackend::Connect(uri, error));
  EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
  EXPECT_NE(error.find("5999"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // A password in the string never shows.
  EXPECT_FALSE(PgBackend::Connect("postgresql://u:s3cret@" + std::string("127.0.0.1:1/db"), error));
  EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
  EXPECT_NE(error.find("127.0.0.1"), std::string::npos) << error;
}

}  // namespace
}  // namespace kelvor::test
