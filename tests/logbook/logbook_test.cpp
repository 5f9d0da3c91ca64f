// The contest-log service with no screen at all: contacts logged,
// corrected and deleted as values, each change checked against a recount
// of the log from scratch and against the figures a contest operator would
// work out by hand.
#include "contest/logbook/logbook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/logging_script.h"
#include "contest/core/contest_files.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/log_repair.h"
#include "support/harness.h"
#include "support/stores.h"

namespace kelvor::test {
namespace {

class Logbook : public ::testing::TestWithParam<StoreKind> {
 protected:
  Logbook() {
    if (GetParam() == StoreKind::kPostgres) h.OnServer();
    p = &h.Make();
    p->logbook.contestName = "TEST";
    OpenContestFiles(*p);
  }

  static QsoRecord Qso(const char* station, char band, const char* grid, const char* call,
                       int16_t time = 1405) {
    return MakeQso(station, band, grid, call, 33570, time, 3, "NC");
  }

  // The score record of `key` as stored: QSOs and multipliers of a band.
  BandCounter Score(const std::string& key, char band) {
    std::string k = key;
    if (p->files.scoreFile.Get(*p, op::kGetEqual, k, 0) != 0) return {0, 0};
    return p->files.scoreFile.Record().counters[BandIndex(band)];
  }
  // Whether the worked-grid file marks the square on the band.
  bool Marked(const std::string& station, const std::string& grid, char band) {
    std::string k = station + grid.substr(0, 2);
    if (p->files.gridFile.Get(*p, op::kGetEqual, k, 0) != 0) return false;
    const int n = std::stoi(grid.substr(2, 2));
    return p->files.gridFile.Record().bandMasks[n] & (1 << BandIndex(band));
  }
  // The stored counts are what a recount of the log gives, and the log
  // text has a line for every contact.
  void ExpectInStep() {
    LogFindings found;
    ASSERT_EQ(CompareWithLog(p->logbook, false, found), 0);
    EXPECT_FALSE(found.counts) << "the stored counts differ from a recount of the log";
    EXPECT_FALSE(found.lines);
  }
  // Every contact of the log in key 0 order.
  std::vector<std::string> LogCalls() {
    std::vector<std::string> calls;
    for (int16_t op = op::kGetFirst;; op = op::kGetNext) {
      std::string k(19, ' ');
      if (p->files.logFile.Get(*p, op, k, 0) != 0) break;
      const QsoRecord& q = p->files.logFile.Record();
      calls.push_back(GetTrimmed(q.call) + "@" + q.band + GetTrimmed(q.grid));
    }
    return calls;
  }

  Harness h;
  Program* p = nullptr;
};

TEST_P(Logbook, LogsCorrectsAndDeletesKeepingCountsAndJournalInStep) {
  const QsoRecord w1aw = Qso("FM05", 'B', "FN31", "W1AW");
  const QsoRecord k1abc = Qso("FM05", 'B', "FN31", "K1ABC");
  const QsoRecord n2xx = Qso("FM05", 'E', "FN20", "N2XX");
  for (const QsoRecord& q : {w1aw, k1abc, n2xx})
    ASSERT_EQ(LogContact(p->logbook, q).outcome, LogOutcome::kLogged);
  ExpectInStep();

  // Each step: what it does, the band B and E figures of FM05 after it
  // (QSOs, multipliers), and whether FN31 and FN20 are marked on B.
  const QsoRecord w1ax = Qso("FM05", 'B', "FN31", "W1AX");
  const QsoRecord k1abcMoved = Qso("FM05", 'B', "FN20", "K1ABC");
  const QsoRecord w1axOnA = Qso("FM05", 'A', "FN31", "W1AX");
  QsoRecord k1abcOnFm = MakeQso("FM05", 'B', "FN20", "K1ABC", 33570, 1405, 2, "NC");
  struct Step {
    const char* what;
    std::function<LogReport()> run;
    LogOutcome outcome;
    BandCounter b, e;
    bool fn31OnB, fn20OnB;
  } steps[] = {
      {"a call changed: the square stays", [&] { return CorrectContact(p->logbook, w1aw, w1ax); },
       LogOutcome::kLogged, {2, 1}, {1, 1}, true, false},
      {"a grid changed to a square new on the band",
       [&] { return CorrectContact(p->logbook, k1abc, k1abcMoved); }, LogOutcome::kLogged, {2, 2}, {1, 1},
       true, true},
      {"a mode changed: nothing else", [&] { return CorrectContact(p->logbook, k1abcMoved, k1abcOnFm); },
       LogOutcome::kLogged, {2, 2}, {1, 1}, true, true},
      {"a grid changed to a square already worked on the band: the old one's bit cleared",
       [&] { return CorrectContact(p->logbook, w1ax, Qso("FM05", 'B', "FN20", "W1AX")); },
       LogOutcome::kLogged, {2, 1}, {1, 1}, false, true},
      {"and back, a square new on the band again",
       [&] { return CorrectContact(p->logbook, Qso("FM05", 'B', "FN20", "W1AX"), w1ax); },
       LogOutcome::kLogged, {2, 2}, {1, 1}, true, true},
      {"a band changed: the old square's last contact on B leaves it",
       [&] { return CorrectContact(p->logbook, w1ax, w1axOnA); }, LogOutcome::kLogged, {1, 1}, {1, 1},
       false, true},
      {"the only contact of a square on E deleted", [&] { return DeleteContact(p->logbook, n2xx); },
       LogOutcome::kLogged, {1, 1}, {0, 0}, false, true},
      {"a correction into an existing contact's key is refused",
       [&] { return CorrectContact(p->logbook, k1abcOnFm, Qso("FM05", 'A', "FN31", "W1AX", 1500)); },
       LogOutcome::kDuplicate, {1, 1}, {0, 0}, false, true},
      {"a contact no longer in the log cannot be corrected",
       [&] { return CorrectContact(p->logbook, n2xx, Qso("FM05", 'E', "FN21", "N2XX")); },
       LogOutcome::kFailed, {1, 1}, {0, 0}, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const LogReport r = s.run();
    EXPECT_EQ(r.outcome, s.outcome);
    const BandCounter b = Score("FM05", 'B'), e = Score("FM05", 'E');
    EXPECT_EQ(b.qsos, s.b.qsos);
    EXPECT_EQ(b.grids, s.b.grids);
    EXPECT_EQ(e.qsos, s.e.qsos);
    EXPECT_EQ(e.grids, s.e.grids);
    EXPECT_EQ(Marked("FM05", "FN31", 'B'), s.fn31OnB);
    EXPECT_EQ(Marked("FM05", "FN20", 'B'), s.fn20OnB);
    const BandCounter allB = Score("0000", 'B');
    EXPECT_EQ(allB.qsos, b.qsos);
    EXPECT_EQ(allB.grids, b.grids);
    ExpectInStep();
  }
  EXPECT_EQ(LogCalls(), (std::vector<std::string>{"W1AX@AFN31", "K1ABC@BFN20"}));

  // The journal: every change in order, a correction as DEL then ADD.
  const std::string text = h.LogText();
  std::vector<std::string> kinds;
  for (size_t at = 0; at + 48 <= text.size(); at += 48)
    kinds.push_back(text.substr(at + 17, 5) + text.substr(at + 42, 4));
  EXPECT_EQ(kinds, (std::vector<std::string>{"W1AW  ADD", "K1ABC ADD", "N2XX  ADD", "W1AW  DEL",
                                             "W1AX  ADD", "K1ABC DEL", "K1ABC ADD", "K1ABC DEL",
                                             "K1ABC ADD", "W1AX  DEL", "W1AX  ADD", "W1AX  DEL",
                                             "W1AX  ADD", "W1AX  DEL", "W1AX  ADD", "N2XX  DEL"}));
}

TEST_P(Logbook, ARoversEarlierContactChangesItsOwnStationGridsScore) {
  ASSERT_EQ(LogContact(p->logbook, Qso("FM05", 'B', "FN31", "W1AW")).outcome, LogOutcome::kLogged);
  SetText(p->config.stationGrid, "FM06");  // the rover moved on
  ASSERT_EQ(LogContact(p->logbook, Qso("FM06", 'B', "FN31", "W1AW")).outcome, LogOutcome::kLogged);

  // The station grid and state given with the new form do not count: a
  // contact stays where it was logged from.
  QsoRecord moved = Qso("FM06", 'B', "FN42", "W1AW");
  SetText(moved.stationState, "SC");
  const LogReport r = CorrectContact(p->logbook, Qso("FM05", 'B', "FN31", "W1AW"), moved);
  ASSERT_EQ(r.outcome, LogOutcome::kLogged);
  EXPECT_TRUE(r.newSquare);
  EXPECT_EQ(r.lines.back().substr(0, 7), "FM05 NC");
  EXPECT_TRUE(Marked("FM05", "FN42", 'B'));
  EXPECT_FALSE(Marked("FM05", "FN31", 'B'));
  EXPECT_TRUE(Marked("FM06", "FN31", 'B'));
  EXPECT_EQ(Score("FM05", 'B').qsos, 1);
  EXPECT_EQ(Score("FM06", 'B').qsos, 1);
  EXPECT_EQ(Score("0000", 'B').grids, 2);
  ExpectInStep();
}

TEST_P(Logbook, ADuplicateAndAContactWithoutASquareChangeNothing) {
  const QsoRecord w1aw = Qso("FM05", 'B', "FN31", "W1AW");
  ASSERT_EQ(LogContact(p->logbook, w1aw).outcome, LogOutcome::kLogged);
  const std::string before = h.LogText();

  const LogReport again = LogContact(p->logbook, Qso("FM05", 'B', "FN31", "W1AW", 1500));
  EXPECT_EQ(again.outcome, LogOutcome::kDuplicate);
  EXPECT_EQ(int16_t(again.stored.time), 1405);  // the contact the log holds
  EXPECT_EQ(LogContact(p->logbook, Qso("FM05", 'B', "FN", "K1ABC")).outcome, LogOutcome::kRefused);
  EXPECT_EQ(LogContact(p->logbook, Qso("FM05", 'X', "FN31", "K1ABC")).outcome, LogOutcome::kRefused);
  EXPECT_EQ(h.LogText(), before);
  EXPECT_EQ(Score("FM05", 'B').qsos, 1);
  ExpectInStep();
}

INSTANTIATE_TEST_SUITE_P(Stores, Logbook,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);

}  // namespace
}  // namespace kelvor::test
