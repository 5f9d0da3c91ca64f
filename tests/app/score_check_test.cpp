// The score and worked-grid files against the log at start-up: a run cut
// off between the steps of logging leaves them behind, the next start
// rebuilds them from the log.
#include <gtest/gtest.h>

#include <functional>

#include "app/logging_script.h"
#include "contest/core/calendar.h"

namespace kelvor::test {
namespace {

const std::string kRebuilt =
    "Score and grid files rebuilt from the log. Press  \x11\xbd ENTER  to continue. ";

// The files after a first run with two contacts on band B from FM05.
void FirstRun(Harness& h) {
  h.Setup();
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  h.Exit();
  h.Run();
  h.program.reset();
}

struct Case {
  const char* name;
  std::function<void(OtherStation&)> change;
  bool rebuilt;
  // The band B line and the TOTAL line of FM05 after the second start.
  std::string bandB;
  // A contact then logged in FN39 on B: a new multiplier or not.
  std::string afterFn39;
};

void InsertInto(OtherStation& other, const std::string& file, auto record) {
  PositionInfo pos;
  ASSERT_EQ(other.Open(pos, file), 0);
  ASSERT_EQ(other.Call(op::kInsert, pos, record, ""), 0);
  other.Call(op::kClose, pos, record, "");
}

template <class R>
void ChangeRecord(OtherStation& other, const std::string& file, const std::string& key,
                  std::function<void(R&)> change) {
  PositionInfo pos;
  R r{};
  ASSERT_EQ(other.Open(pos, file), 0);
  ASSERT_EQ(other.Call(op::kGetEqual, pos, r, key), 0);
  change(r);
  ASSERT_EQ(other.Call(op::kUpdate, pos, r, key), 0);
  other.Call(op::kClose, pos, r, "");
}

// On either store: local files, or the contest on the server.
class ScoreCheck : public ::testing::TestWithParam<StoreKind> {
 protected:
  void Place(Harness& h) {
    if (GetParam() == StoreKind::kPostgres) h.OnServer();
  }
};

TEST_P(ScoreCheck, StartUpRebuildsWhatTheLogDoesNotBackUp) {
  const int32_t day = DateToDay(120191);
  const Case cases[] = {
      {"files in step", [](OtherStation&) {}, false, ScoreRow("2", "2", "2", "4"),
       ScoreRow("3", "3", "3", "9")},
      {"empty score record of a grid never logged from",
       [](OtherStation& o) {
         ScoreRecord r{};
         SetText(r.key, "FN20");
         InsertInto(o, "TEST.DT3", r);
       },
       false, ScoreRow("2", "2", "2", "4"), ScoreRow("3", "3", "3", "9")},
      {"contact in the log, counting cut off",
       [day](OtherStation& o) {
         InsertInto(o, "TEST.DT2", MakeQso("FM05", 'B', "FN39", "K2XYZ", day, 1410, 4, "NC"));
       },
       true, ScoreRow("3", "3", "3", "9"), ScoreRow("4", "4", "3", "12")},
      {"square marked worked without its contact",
       [](OtherStation& o) {
         ChangeRecord<WorkedGridRecord>(o, "TEST.DT4", "FM05FN", [](WorkedGridRecord& r) {
           r.bandMasks[39] = int16_t(r.bandMasks[39] | 2);
         });
       },
       true, ScoreRow("2", "2", "2", "4"), ScoreRow("3", "3", "3", "9")},
      {"counted twice",
       [](OtherStation& o) {
         ChangeRecord<ScoreRecord>(o, "TEST.DT3", "0000", [](ScoreRecord& r) {
           r.counters[1].qsos = int16_t(r.counters[1].qsos + 1);
         });
       },
       true, ScoreRow("2", "2", "2", "4"), ScoreRow("3", "3", "3", "9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogHarness h;
    Place(h);
    FirstRun(h);
    {
      OtherStation other(h);
      c.change(other);
    }
    h.Setup();
    if (c.rebuilt) {
      h.Then([&] { EXPECT_EQ(h.Text(25, 1, int(kRebuilt.size())), kRebuilt); });
      h.Enter();
    }
    h.Then([&] {
      EXPECT_EQ(h.program->form.helpKey, "CBAND");
      EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' '));
      EXPECT_EQ(h.Text(5, 14, 25), c.bandB);
      EXPECT_EQ(h.Text(17, 14, 25), c.bandB);
    });
    h.Key(AltFKey(6));  // the ALL totals agree with the log too
    h.Then([&] { EXPECT_EQ(h.Text(17, 14, 25), c.bandB); });
    h.Key(AltFKey(6));
    TypeContact(h, 'B', 0, "N4QQ", "FN39");
    h.Then([&] { EXPECT_EQ(h.Text(5, 14, 25), c.afterFn39); });
    h.Exit();
    h.Run();
    h.program.reset();

    // A third start finds everything in step.
    h.Setup();
    h.Then([&] { EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' ')); });
    h.Exit();
    h.Run();
  }
}

// Cut off after the insert and before its log line: the next start writes
// the missing lines, once, and leaves the lines that are there alone.
TEST_P(ScoreCheck, ContactsWithoutTheirLogLineGetItAtTheNextStart) {
  LogHarness h;
  Place(h);
  FirstRun(h);
  const std::string before = h.ContactLines();
  ASSERT_EQ(before.size(), 2 * 48u);
  {
    OtherStation other(h);
    const int32_t day = DateToDay(120191);
    InsertInto(other, "TEST.DT2", MakeQso("FM05", 'B', "FN39", "K2XYZ", day, 1410, 3, "NC"));
    InsertInto(other, "TEST.DT2", MakeQso("FM05", 'A', "EM95", "N4Q/P", day, 1411, 4, "NC"));
  }
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 42), "2 missing lines added to the log text file");
    EXPECT_EQ(h.Text(25, 1, int(kRebuilt.size())), kRebuilt);
  });
  h.Enter();
  h.Then([&] { EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("4", "4", "4", "16")); });
  h.Exit();
  h.Run();
  h.program.reset();
  EXPECT_EQ(h.ContactLines(),
            before + "FM05 NC A 4 EM95 N4Q/P      12/01/91 14:11 ADD\r\n" +
                "FM05 NC B 3 FN39 K2XYZ      12/01/91 14:10 ADD\r\n");

  h.Setup();  // and the next start finds all in step
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' ')); });
  h.Exit();
  h.Run();
  EXPECT_EQ(h.ContactLines().size(), 4 * 48u);
  // On the server nothing is written in the directory but the copy to
  // start from while the server is away.
  if (GetParam() == StoreKind::kPostgres) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(h.dir.path()))
      names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"TEST.AWAY"});
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreCheck,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);

}  // namespace
}  // namespace kelvor::test
