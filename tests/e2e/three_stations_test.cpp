// Three workstations on one contest on the server, each the built program
// in its own tmux pane: contacts from all of them, the same contact on two
// at the same moment, the rover changing grid on one (and every station
// following), one station killed in the middle of logging, and the server
// stopped and started again. Afterwards
// every confirmed contact is in the log once, every log line once, the
// counts equal a recount, and each screen followed the others.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <set>

#include "app/logging_script.h"
#include "base/storage/contest_server.h"
#include "contest/core/contest_files.h"
#include "support/pg_server.h"
#include "support/stores.h"
#include "support/tmux_pane.h"

namespace kelvor::test {
namespace {

using Clock = std::chrono::steady_clock;

struct Contact {
  std::string station, band, call, grid;
};

// Columns col..col+width-1 (1-based) of a row that tmux gives in UTF-8.
std::string Columns(const std::string& row, int col, int width) {
  std::string out;
  int at = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(row[i]);
    if ((c & 0xC0) != 0x80) ++at;  // the first byte of a character
    if (at >= col && at < col + width) out += row[i];
  }
  return out;
}

// The ALL total of contacts as the server's score file holds it.
int ServerTotal(const std::string& uri) {
  RecordManager records(ConnectTo(uri));
  PositionInfo pos;
  ScoreRecord r{};
  std::span<uint8_t> buffer{reinterpret_cast<uint8_t*>(&r), sizeof r};
  std::string key = "FD.DT3";
  key.push_back('\0');
  int16_t st = 0, length = sizeof r;
  records.BtrieveCall(op::kOpen, st, pos, buffer, length, key, 0);
  key = "0000";
  if (st == 0) records.BtrieveCall(op::kGetEqual, st, pos, buffer, length, key, 0);
  if (st != 0) return -1;
  int total = 0;
  for (const BandCounter& b : r.counters) total += b.qsos;
  return total;
}

class Station {
 public:
  Station(const std::string& uri, const std::string& grid, const std::string& state)
      : grid_(grid), state_(state), pane_(dir_.path(), "export KELVOR_STORE='" + uri + "'") {}

  // Credits, the five setup prompts, past a rebuild message if one comes,
  // and the ALL view of the score table.
  bool Setup() {
    if (!pane_.WaitForRow(17, "Press any key to begin.")) return false;
    pane_.Keys("x");
    for (const std::string& answer :
         {std::string("FD"), std::string("0"), grid_, state_, std::string("W4ABC")}) {
      if (!pane_.WaitForRow(25, "Enter ")) return false;
      pane_.Keys(answer + " Enter");
    }
    if (!pane_.WaitFor([](TmuxPane& p) {
          return p.Row(24).find("4Find") != std::string::npos ||
                 p.Row(25).find("rebuilt") != std::string::npos;
        }))
      return false;
    if (pane_.Row(25).find("rebuilt") != std::string::npos) {
      rebuilt = true;
      pane_.Keys("Enter");
      if (!pane_.WaitForRow(24, "4Find")) return false;
    }
    pane_.Keys("M-F6");
    return pane_.WaitForRow(3, "(ALL)");
  }

  // Types a contact up to the log prompt.
  bool Enter(const Contact& c) {
    pane_.Keys(c.band + " Enter Enter " + c.call + " Enter " + c.grid + " Enter");
    return pane_.WaitForRow(25, "Log contact");
  }
  void Confirm() { pane_.Keys("Enter"); }
  // The contact went in: its needs line is shown and the form is new.
  bool Logged(const Contact& c) {
    return pane_.WaitFor([&](TmuxPane& p) {
      return p.Row(22).find(c.grid + " needs:") != std::string::npos &&
             Columns(p.Row(20), 8, 10) == std::string(10, ' ');
    });
  }
  bool Log(const Contact& c) {
    if (!Enter(c)) return false;
    Confirm();
    return Logged(c);
  }

  // The QSOs of the TOTAL line of the ALL view.
  int Total() { return std::atoi(Columns(pane_.Row(17), 14, 4).c_str()); }
  // Seconds from `since` until the TOTAL line reads `qsos`; a negative
  // number when it does not within a deadline that only a screen that
  // never follows misses, however loaded the machine.
  double SecondsUntilTotal(int qsos, Clock::time_point since = Clock::now()) {
    if (!pane_.WaitFor([&](TmuxPane&) { return Total() == qsos; }, 60)) return -1;
    return std::chrono::duration<double>(Clock::now() - since).count();
  }

  void RoverChange(const std::string& grid, const std::string& state) {
    pane_.Keys("M-F2");
    pane_.WaitForRow(25, "Enter new station grid");
    pane_.Keys(grid + " Enter");
    pane_.WaitForRow(25, "Enter new station state");
    pane_.Keys(state + " Enter");
    grid_ = grid;
  }
  void Exit() {
    pane_.Keys("F10");
    pane_.WaitForRow(25, "Exit to DOS");
    pane_.Keys("y");
    pane_.WaitFor([](TmuxPane& p) { return p.Screen().find("EXIT=") != std::string::npos; });
  }
  bool ExitedWith0() { return pane_.Screen().find("EXIT=0") != std::string::npos; }
  void Kill() {
    if (int pid = pane_.ProgramPid(); pid > 0) kill(pid, SIGKILL);
  }

  TmuxPane& pane() { return pane_; }
  bool rebuilt = false;

 private:
  TempDir dir_;
  std::string grid_, state_;
  TmuxPane pane_;
};

std::string Call(int i) {
  return std::string("K") + char('0' + i % 10) + char('A' + i / 10 % 26) + char('A' + i / 260);
}
std::string Grid(int i) { return "FN" + std::to_string(10 + i % 90); }

TEST(ThreeStations, OneContestOnTheServerThroughCrashAndRestart) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string uri = PgServer::Get().NewDatabase();
  auto a = std::make_unique<Station>(uri, "FM05", "NC");
  auto b = std::make_unique<Station>(uri, "FM05", "NC");
  auto c = std::make_unique<Station>(uri, "FM05", "NC");
  ASSERT_TRUE(a->Setup()) << a->pane().Screen();
  ASSERT_TRUE(b->Setup()) << b->pane().Screen();
  ASSERT_TRUE(c->Setup()) << c->pane().Screen();

  std::vector<Contact> confirmed;
  std::vector<double> seen;  // seconds until another screen showed a contact
  int next = 0;
  Station* stations[] = {a.get(), b.get(), c.get()};
  const char* names[] = {"FM05", "FM05", "FM05"};
  auto logOn = [&](int s, const std::string& band) {
    Contact k{names[s], band, Call(next), Grid(next)};
    ++next;
    ASSERT_TRUE(stations[s]->Log(k)) << stations[s]->pane().Screen();
    const auto loggedAt = Clock::now();
    confirmed.push_back(k);
    const int total = ServerTotal(uri);
    for (int o = 0; o < 3; ++o) {
      if (o == s || !stations[o]) continue;
      double t = stations[o]->SecondsUntilTotal(total, loggedAt);
      if (std::getenv("KELVOR_SHOW_TIMES"))
        std::printf("%s on %d seen by %d after %.3f s\n", k.call.c_str(), s, o, t);
      EXPECT_GE(t, 0) << "station " << o << " never showed " << k.call << "\n"
                      << stations[o]->pane().Screen();
      seen.push_back(t);
    }
  };

  // Every station in turn.
  for (int round = 0; round < 4; ++round)
    for (int s = 0; s < 3; ++s) logOn(s, std::string(1, "BCDA"[round]));

  // The same contact on A and B at the same moment: one is stored, the
  // other told "Duplicate".
  Contact same{"FM05", "E", "W1AW", "FN31"};
  ASSERT_TRUE(a->Enter(same));
  ASSERT_TRUE(b->Enter(same));
  a->Confirm();
  b->Confirm();
  ASSERT_TRUE(a->pane().WaitFor([](TmuxPane& p) {
    return p.Row(25).find("Duplicate") != std::string::npos ||
           p.Row(22).find("FN31 needs") != std::string::npos;
  }));
  ASSERT_TRUE(b->pane().WaitFor([](TmuxPane& p) {
    return p.Row(25).find("Duplicate") != std::string::npos ||
           p.Row(22).find("FN31 needs") != std::string::npos;
  }));
  const bool aDuplicate = a->pane().Row(25).find("Duplicate") != std::string::npos;
  const bool bDuplicate = b->pane().Row(25).find("Duplicate") != std::string::npos;
  EXPECT_NE(aDuplicate, bDuplicate) << a->pane().Screen() << b->pane().Screen();
  (aDuplicate ? a : b)->pane().Keys("Enter");
  confirmed.push_back(same);
  for (Station* s : stations)
    EXPECT_GE(s->SecondsUntilTotal(ServerTotal(uri)), 0) << s->pane().Screen();

  // The rover moves on and logs again from the new grid: every station
  // shows it at once, and its untouched form takes it.
  c->RoverChange("FM07", "VA");
  for (Station* s : {a.get(), b.get()})
    ASSERT_TRUE(s->pane().WaitFor([](TmuxPane& p) {
      return Columns(p.Row(1), 33, 10) == "Grid: FM07";
    })) << s->pane().Screen();
  for (const char*& name : names) name = "FM07";
  logOn(2, "B");
  logOn(0, "B");

  // B killed in the middle of logging: its contact may or may not be in.
  Contact inFlight{"FM07", "B", "N9KIL", "FN98"};
  ASSERT_TRUE(b->Enter(inFlight));
  b->Confirm();
  b->Kill();
  stations[1] = nullptr;
  logOn(0, "C");
  logOn(2, "C");

  // The server goes down hard and comes back: A keeps the contact and
  // goes on, and sends it once, by itself, when its connection is made
  // again.
  const int beforeStop = ServerTotal(uri);
  PgServer::Get().Stop(true);
  Contact during{"FM07", "D", Call(next), Grid(next)};
  ++next;
  ASSERT_TRUE(a->Enter(during));
  a->Confirm();
  ASSERT_TRUE(a->pane().WaitFor([&](TmuxPane& p) {
    return p.Row(19).find(during.call + " kept on this workstation") != std::string::npos &&
           Columns(p.Row(20), 8, 10) == std::string(10, ' ');
  })) << a->pane().Screen();
  EXPECT_NE(a->pane().Row(23).find(" 1 waiting "), std::string::npos) << a->pane().Screen();
  PgServer::Get().Start();
  EXPECT_GE(a->SecondsUntilTotal(beforeStop + 1), 0) << a->pane().Screen();
  ASSERT_TRUE(a->pane().WaitFor([](TmuxPane& p) {
    return p.Row(23).find("waiting") == std::string::npos;
  })) << a->pane().Screen();
  const auto duringAt = Clock::now();
  confirmed.push_back(during);
  // C has not touched the server since it came back: its connection is
  // made again in the background, and its screen follows.
  const double caughtUp = c->SecondsUntilTotal(ServerTotal(uri), duringAt);
  EXPECT_GE(caughtUp, 0) << c->pane().Screen();
  seen.push_back(caughtUp);
  logOn(2, "D");

  // B starts again; its start-up puts right what the kill left.
  b = std::make_unique<Station>(uri, "FM07", "VA");
  ASSERT_TRUE(b->Setup()) << b->pane().Screen();
  stations[1] = b.get();
  logOn(1, "E");
  logOn(0, "E");

  for (Station* s : stations) {
    s->Exit();
    EXPECT_TRUE(s->ExitedWith0()) << s->pane().Screen();
  }

  // The log: every confirmed contact once, the killed station's at most once.
  auto store = ConnectTo(uri);
  RecordManager records(store);
  PositionInfo pos;
  std::string key = "FD.DT2";
  key.push_back('\0');
  int16_t st = 0, length = 0;
  QsoRecord q{};
  std::span<uint8_t> buffer{reinterpret_cast<uint8_t*>(&q), sizeof q};
  records.BtrieveCall(op::kOpen, st, pos, buffer, length, key, 0);
  ASSERT_EQ(st, 0);
  std::multiset<std::string> inLog, lines;
  std::multiset<std::string> expectedLines;
  for (int16_t operation = op::kGetFirst;; operation = op::kGetNext) {
    length = sizeof q;
    key.assign(19, ' ');
    records.BtrieveCall(operation, st, pos, buffer, length, key, 0);
    if (st != 0) break;
    inLog.insert(GetText(q.stationGrid) + q.band + GetText(q.grid) + GetTrimmed(q.call));
    expectedLines.insert(FormatLogLine(q));
  }
  EXPECT_EQ(st, status::kEndOfFile);
  for (const Contact& k : confirmed)
    EXPECT_EQ(inLog.count(k.station + k.band + k.grid + k.call), 1u) << k.call;
  const size_t killed = inLog.count("FM07BFN98N9KIL");
  EXPECT_LE(killed, 1u);
  EXPECT_EQ(inLog.size(), confirmed.size() + killed);
  std::vector<std::string> text;
  ASSERT_EQ(store->Server()->ReadLines("FD", text), 0);
  for (const std::string& line : text) lines.insert(line.substr(0, line.find(" | ")));
  EXPECT_EQ(lines, expectedLines);

  // The counts equal a recount: a fresh start finds nothing to rebuild, and
  // its ALL total is the log's.
  LogHarness check;
  check.options.store = store;
  check.Setup("FD");
  check.Then([&] { EXPECT_EQ(check.Text(25, 1, 80), std::string(80, ' ')) << check.ScreenText(); });
  check.Key(AltFKey(6));
  check.Then([&] { EXPECT_EQ(std::atoi(check.Text(17, 14, 4).c_str()), int(inLog.size())); });
  check.Exit();
  check.Run();

  // How fast the screens follow is measured by BM_NewsToScreen; here it
  // is only shown.
  std::sort(seen.begin(), seen.end());
  ASSERT_FALSE(seen.empty());
  std::printf("screens followed %zu contacts: median %.3f s, slowest %.3f s\n", seen.size(),
              seen[seen.size() / 2], seen.back());
}

}  // namespace
}  // namespace kelvor::test
