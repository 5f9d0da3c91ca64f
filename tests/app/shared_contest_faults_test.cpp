// A contest on the server under what a multi-operator station meets: the
// server lost during the setup, a station stopped in the middle of
// logging, a server process that hangs, and stations that share the
// schedules and the station grid. Every server is the test run's own.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "app/held_logging.h"
#include "app/logging_script.h"
#include "app/workstation.h"
#include "contest/core/config_file.h"
#include "contest/logbook/log_transaction.h"
#include "contest/logbook/logbook.h"
#include "contest/logbook/logbook_files.h"
#include "schedules/schedule_script.h"
#include "storage/child_process.h"
#include "support/pg_server.h"

namespace kelvor::test {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

// The test's own session on the server, beside the stations'.
class Outside {
 public:
  explicit Outside(const std::string& uri) : c_(PQconnectdb(uri.c_str())) {
    EXPECT_EQ(PQstatus(c_), CONNECTION_OK) << PQerrorMessage(c_);
  }
  ~Outside() { PQfinish(c_); }
  Outside(const Outside&) = delete;
  Outside& operator=(const Outside&) = delete;

  // Every row's first column, one a line.
  std::string Values(const std::string& sql) {
    PGresult* r = PQexec(c_, sql.c_str());
    EXPECT_TRUE(PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK)
        << sql << ": " << PQerrorMessage(c_);
    std::string v;
    for (int i = 0; i < PQntuples(r); ++i) v += std::string(PQgetvalue(r, i, 0)) + "\n";
    PQclear(r);
    return v;
  }
  std::string Value(const std::string& sql) {
    std::string v = Values(sql);
    return v.empty() ? v : v.substr(0, v.find('\n'));
  }

 private:
  PGconn* c_;
};

// Everything the server holds of every contest, to compare before and after.
std::string ServerContents(const std::string& uri) {
  Outside o(uri);
  std::string all =
      o.Values("SELECT contest || ' ' || encode(record, 'hex') FROM kelvor_config ORDER BY 1") +
      o.Values(
          "SELECT workstation || ' ' || encode(record, 'hex') FROM kelvor_workstations ORDER BY "
          "1") +
      o.Values("SELECT encode(line, 'escape') FROM kelvor_log_text ORDER BY id");
  const std::string files = o.Values("SELECT id || ' ' || name FROM kelvor_files ORDER BY id");
  all += files;
  for (size_t at = 0; at < files.size();) {
    const size_t end = files.find('\n', at);
    const std::string id = files.substr(at, files.find(' ', at) - at);
    all += o.Values("SELECT encode(data, 'hex') FROM kelvor_file_" + id + " ORDER BY id");
    at = end + 1;
  }
  return all;
}

// The (file, record) of the record manager's lock on a keyed file's only
// record, as "file, record".
std::string LockOfOnlyRecord(Outside& o, const std::string& file) {
  const std::string n = o.Value("SELECT id FROM kelvor_files WHERE name = '" + file + "'");
  return n + ", " + o.Value("SELECT id FROM kelvor_file_" + n);
}

// The server lost after the name of an existing contest is given: never
// taken for a new contest. Stopped while the prompt waits and back before
// the name is given, the setup goes on with the stored values.
TEST(ServerFaults, ServerLostBetweenTheNameAndTheSetupWritesNothing) {
  for (const bool backBeforeEnter : {false, true}) {
    SCOPED_TRACE(backBeforeEnter ? "back before Enter" : "down at Enter");
    LogHarness h;
    h.OnServer();
    h.Setup("TEST", "3", "FM05", "NC", "W4ABC");
    h.Exit();
    ASSERT_EQ(h.Run(), 0);
    h.program.reset();
    const std::string before = ServerContents(h.storeUri);

    h.Type(" TEST");
    h.Then([&] {
      PgServer::Get().Stop(true);
      if (backBeforeEnter) PgServer::Get().Start();
    });
    h.Enter();
    if (!backBeforeEnter) {
      h.Then([&] {
        EXPECT_EQ(h.Text(24, 1, 20), "20) Database server ");
        EXPECT_NE(h.Row(24).find(" not reachable."), std::string::npos) << h.Row(24);
        EXPECT_EQ(h.Text(25, 1, 23), "Press  \x11\xbd ENTER  to end");
      });
      h.Enter();
      EXPECT_EQ(h.Run(), 1);
      PgServer::Get().Start();
    } else {
      h.Then([&] { EXPECT_EQ(h.Text(25, 1, 23), "Enter hours from UTC: 3"); });
      h.Enter();
      h.Then([&] { EXPECT_EQ(h.Text(25, 1, 24), "Enter station grid: FM05"); });
      h.Key(FKey(10));
      h.Type("y");
      EXPECT_EQ(h.Run(), 0);
    }
    EXPECT_EQ(ServerContents(h.storeUri), before);
  }
}

// Meeting points of stations that run on threads of their own.
class Rendezvous {
 public:
  void Arrive(const std::string& what) {
    std::lock_guard<std::mutex> lock(m_);
    reached_.insert(what);
    cv_.notify_all();
  }
  // False when nobody arrived there within a generous minute.
  bool Await(const std::string& what) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, seconds(60), [&] { return reached_.count(what) > 0; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::set<std::string> reached_;
};

std::string AlarmLine(const std::string& label) {
  return " W1AW       scheduled for contact " + label + " on 144.2000     ";
}

// One schedule, two stations, the minute of "in 1min" and of "NOW!", and
// the minute after: both show both alarms, the schedule stays in the file
// through its minute, and then it is gone. The schedule's record is locked
// from outside all along, as a station that kept its lock would: a station
// that waited for it would miss "NOW!".
TEST(SharedSchedules, TwoStationsShowEveryAlarmAndNeitherWaitsForTheOther) {
  const std::string uri = PgServer::Get().NewDatabase();
  Outside outside(uri);
  Rendezvous meet;
  Harness a, b;
  for (Harness* h : {&a, &b}) {
    StartAt(*h, {1991, 12, 1, 14, 5, 30});
    h->options.store = ConnectTo(uri);
    h->storeUri = uri;
  }
  a.Setup();
  a.Key(FKey(5));
  TypeSchedule(a, "144.2", "W1AW", "", "1407");
  a.Esc();
  a.Then([&] {
    outside.Value("SELECT pg_advisory_lock(" + LockOfOnlyRecord(outside, "TEST.DT1") + ")");
    meet.Arrive("scheduled");
  });
  b.Then([&] { ASSERT_TRUE(meet.Await("scheduled")); });
  b.Setup();
  for (Harness* h : {&a, &b}) {
    const std::string me = h == &a ? "a" : "b", other = h == &a ? "b" : "a";
    h->Pause(40);  // 14:06:10
    h->Then([h] { EXPECT_EQ(AlarmWindowLines(*h, 12, 1)[0], AlarmLine("in 1min ")); });
    h->Type(" ");
    h->Pause(60);  // 14:07:10
    h->Then([&, h, me, other] {
      EXPECT_EQ(AlarmWindowLines(*h, 12, 1)[0], AlarmLine("NOW!    "));
      EXPECT_EQ(ScheduleCalls(*h->program), std::vector<std::string>{"W1AW"});
      meet.Arrive(me + " now");
      ASSERT_TRUE(meet.Await(other + " now"));
      if (h == &a) {
        // Between the checks no station holds a record lock (a pair of
        // keys; a workstation's presence is a single key); the outside one
        // goes so that the schedule can leave the file.
        EXPECT_EQ(outside.Value("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                                " AND objsubid = 2 AND pid <> pg_backend_pid()"),
                  "0");
        outside.Value("SELECT pg_advisory_unlock_all()");
        meet.Arrive("released");
      }
      ASSERT_TRUE(meet.Await("released"));
    });
    h->Type(" ");
    h->Pause(60);  // 14:08: nothing to announce, and the schedule leaves
    h->Then([&, h, me, other] {
      EXPECT_EQ(h->ScreenText().find("Scheduled Contacts"), std::string::npos);
      meet.Arrive(me + " after");
      ASSERT_TRUE(meet.Await(other + " after"));
      EXPECT_EQ(ScheduleCalls(*h->program), std::vector<std::string>{});
    });
    h->Exit();
  }
  int bExit = -1;
  std::thread second([&] { bExit = b.Run(); });
  EXPECT_EQ(a.Run(), 0);
  second.join();
  EXPECT_EQ(bExit, 0);
}

// A station stopped (SIGSTOP) inside its logging transaction, holding the
// ALL and station score records (on a fresh contest: records it made and
// has not committed): another station's contact is held up with a clear
// status, and goes in once the server has ended the stopped station's
// session (after 10 s idle in a transaction; the test allows a minute).
TEST(ServerFaults, AStationStoppedWhileLoggingHoldsTheOthersUpOnlyUntilTheServerEndsIt) {
  for (const bool fresh : {true, false}) {
    SCOPED_TRACE(fresh ? "a fresh contest" : "a contact logged before");
    LogHarness first;
    first.OnServer();
    first.Setup();
    if (!fresh) TypeContact(first, 'B', 0, "W1AW", "FN42");
    first.Exit();
    ASSERT_EQ(first.Run(), 0);
    first.program.reset();
    const std::string uri = first.storeUri;
    const std::string before = first.ContactLines();

    ChildProcess stalled([&](ChildProcess& self) {
      Harness h;
      h.options.store = ConnectTo(uri);
      auto p = OpenStation(h.sim.devices(), h.options, "FM05");
      ASSERT_EQ(OpenLogbookFiles(p->logbook), 0);
      LogTransaction t(p->logbook);
      self.Send(t.Begin("FM05"));
      raise(SIGSTOP);
      self.Hold();
    });
    ASSERT_EQ(stalled.Receive(), 0);

    Harness h;
    h.options.store = ConnectTo(uri);
    auto other = OpenStation(h.sim.devices(), h.options, "FM05");
    const QsoRecord q = MakeQso("FM05", 'B', "FN31", "K1ABC", 33570, 1405, 4, "NC");
    int held = 0;
    const LogReport r = LogPastHolders(other->logbook, q, steady_clock::now() + seconds(60), held);
    EXPECT_EQ(r.outcome, LogOutcome::kLogged)
        << "status " << r.status << " after " << held << " tries";
    EXPECT_GT(held, 0) << "the stopped station held nothing";
    EXPECT_EQ(first.ContactLines(), before + "FM05 NC B 4 FN31 K1ABC      11/29/91 14:05 ADD\r\n");
  }
}

// The station's own server process stopped: once the statement's time is
// up at "Log contact" the contact waits on the workstation, a new entry
// starts, and the contact goes in on a new connection. A watchdog lets the
// process go on after a minute, so that a station that waited for it
// fails the test instead of hanging it.
TEST(ServerFaults, AStoppedServerProcessHoldsTheStationOnlyForTheStatementLimit) {
  LogHarness h;
  h.OnServer();
  Outside outside(h.storeUri);
  h.Setup();
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  h.Type("B\r\rW1AW\rFN42\r");
  int backend = 0;
  std::mutex m;
  std::condition_variable done;
  bool over = false;
  std::thread watchdog;
  h.Then([&] {
    backend =
        std::atoi(outside
                      .Value("SELECT pid FROM pg_stat_activity WHERE datname = current_database()"
                             " AND application_name = 'kelvor'")
                      .c_str());
    ASSERT_GT(backend, 0);
    ASSERT_EQ(kill(backend, SIGSTOP), 0);
    watchdog = std::thread([&] {
      std::unique_lock<std::mutex> lock(m);
      done.wait_for(lock, seconds(60), [&] { return over; });
      kill(backend, SIGCONT);
    });
  });
  h.Enter();  // "Log contact": the server process does not answer
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 30), "W1AW kept on this workstation,") << h.ScreenText();
    EXPECT_EQ(h.Text(20, 8, 10), std::string(10, ' '));
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
    kill(backend, SIGCONT);
    ASSERT_TRUE(SentOrServerBack(*h.program));
  });
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "2", "4")); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  {
    std::lock_guard<std::mutex> lock(m);
    over = true;
  }
  done.notify_all();
  if (watchdog.joinable()) watchdog.join();
  EXPECT_EQ(h.ContactLines(),
            "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n");
}

// Alt-F2 on one station moves every station: the header shows the new
// grid at once, and the form takes it at its next entry with a note on
// row 24: at once when it holds no call yet, else after the contact being
// typed (which keeps the grid it was begun from).
TEST(SharedStationGrid, AltF2OnOneStationIsNewsToTheOther) {
  const std::string note = "Station grid now FM07, state VA: moved on another workstation.";
  for (const bool midEntry : {false, true}) {
    SCOPED_TRACE(midEntry ? "a call typed" : "an untouched form");
    LogHarness b;
    b.OnServer();
    b.Setup("TEST", "0", "FM05", "NC", "W4ABC");
    if (midEntry) b.Type("B\r\rK1ABC\r");
    b.Then([&] {
      // The other station, started on the contest, is offered its station
      // data and moves on.
      LogHarness a;
      a.options.store = ConnectTo(b.storeUri);
      a.Type(" TEST\r\r");
      a.Then([&] { EXPECT_EQ(a.Text(25, 1, 24), "Enter station grid: FM05"); });
      a.Type("\r\r\r");
      a.Key(AltFKey(2));
      a.Type("FM07\rVA\r");
      a.Exit();
      ASSERT_EQ(a.Run(), 0);
      ASSERT_TRUE(NewsArrives(b));
    });
    b.Then([&] {
      EXPECT_EQ(b.Text(1, 33, 10), "Grid: FM07");
      EXPECT_EQ(b.Text(1, 45, 6), "ST: VA");
      if (midEntry) {
        EXPECT_EQ(b.Text(24, 1, 5), "1Help");
        EXPECT_EQ(b.program->screen.cells.cursor.row, 21);  // still in the grid field
      } else {
        EXPECT_EQ(b.Text(24, 1, int(note.size())), note);
      }
    });
    if (midEntry) {
      b.Type("FN31\r");
      b.Enter();
      b.Then([&] { EXPECT_EQ(b.Text(24, 1, int(note.size())), note); });
    }
    TypeContact(b, 'B', 0, "W1AW", "FN42");
    b.Then([&] {
      EXPECT_EQ(b.Text(24, 1, 5), "1Help");                        // the note was for one entry
      EXPECT_EQ(b.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));  // FM07's own
    });
    b.Exit();
    EXPECT_EQ(b.Run(), 0);
    EXPECT_EQ(b.ContactLines(),
              std::string(midEntry ? "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n" : "") +
                  "FM07 VA B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n");
  }
}

// A move made while the server is lost is this station's: it goes to the
// server once the connection is back, instead of being undone by the
// server's older record.
TEST(SharedStationGrid, AMoveWhileTheServerIsLostReachesItWhenItIsBack) {
  LogHarness h;
  h.OnServer();
  h.Setup("TEST", "0", "FM05", "NC", "W4ABC");
  h.Then([&] { PgServer::Get().Stop(true); });
  h.Key(AltFKey(2));
  h.Type("FM07\rVA\r");
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 20), "20) Database server "); });
  h.Enter();  // the score table could not be read
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 20), "20) Database server "); });
  h.Enter();  // nor the map
  h.Then([&] {
    PgServer::Get().Start();
    pollfd news{h.program->files.records.Server()->NewsDescriptor(), POLLIN, 0};
    ASSERT_EQ(poll(&news, 1, 30000), 1);
  });
  h.Pause(2);
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 33, 10), "Grid: FM07");
    ContestConfig c;
    ASSERT_EQ(ReadContestConfig(*h.program, c), 0);
    EXPECT_EQ(GetText(c.stationGrid), "FM07");
  });
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), "FM07 VA B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n");
}

// The Morse speeds (and messages) and the hours from UTC are each
// workstation's own: a workstation new to the contest starts from the
// contest's record as its setup left it, and what one sets later never
// reaches another.
TEST(SharedStationGrid, MorseSpeedsAndHoursFromUtcAreEachWorkstationsOwn) {
  LogHarness a, b;
  a.OnServer();
  b.options.store = ConnectTo(a.storeUri);
  a.Setup("TEST", "5", "FM05", "NC", "W4ABC");
  a.Key(FKey(8));
  a.Type("1010\r");
  a.Exit();
  ASSERT_EQ(a.Run(), 0);
  a.program.reset();

  b.Type(" TEST\r");
  b.Then([&] { EXPECT_EQ(b.Text(25, 1, 23), "Enter hours from UTC: 5"); });
  b.Type("2\r\r\r\r");
  b.Then([&] { EXPECT_EQ(int(b.program->config.cwSpeed), 505); });  // as the contest was set up
  b.Key(FKey(8));
  b.Type("1015\r");
  b.Exit();
  ASSERT_EQ(b.Run(), 0);
  b.program.reset();

  for (LogHarness* h : {&a, &b}) {
    const bool first = h == &a;
    h->Type(" TEST\r");
    h->Then([h, first] {
      EXPECT_EQ(h->Text(25, 1, 23), first ? "Enter hours from UTC: 5" : "Enter hours from UTC: 2");
    });
    h->Type("\r\r\r\r");
    h->Then([h, first] { EXPECT_EQ(int(h->program->config.cwSpeed), first ? 1010 : 1015); });
    h->Exit();
    EXPECT_EQ(h->Run(), 0);
    h->program.reset();
  }
}

}  // namespace
}  // namespace kelvor::test
