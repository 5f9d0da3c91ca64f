// The contest's family of files: created or opened at start-up, the log
// line, the log text file, and the orderly end when a keyed file fails.
#include "contest/core/contest_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>

#include "app/exit.h"
#include "contest/core/log_text.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/log_lines.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/log_report.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

const char* const kKeyedFiles[] = {"TEST.DT1", "TEST.DT2", "TEST.DT3", "TEST.DT4"};

// How many records each keyed file holds, read by a record manager of
// the test's own; -1 when it does not open.
std::vector<int> RecordCounts(const std::filesystem::path& dir) {
  RecordManager rm(dir);
  std::vector<int> counts;
  for (const char* name : kKeyedFiles) {
    KeyedFile<WorkedGridRecord> f;  // the largest record
    std::string key = std::string(name) + '\0';
    int16_t st = -1, length = sizeof(WorkedGridRecord);
    rm.BtrieveCall(op::kOpen, st, f.position, f.Buffer(), length, key, 0);
    if (st != 0) {
      counts.push_back(-1);
      continue;
    }
    int n = 0;
    for (rm.BtrieveCall(op::kGetFirst, st, f.position, f.Buffer(), length, key, 0); st == 0;
         rm.BtrieveCall(op::kGetNext, st, f.position, f.Buffer(), length, key, 0))
      ++n;
    counts.push_back(st == status::kEndOfFile ? n : -1);
  }
  return counts;
}

TEST(LogLine, HasFortySixCharactersWhateverTheCall) {
  QsoRecord q = Qso("FM05", 'B', "FN31", "W1AW", 33572, 1405);  // 12/01/91
  EXPECT_EQ(FormatLogLine(q), "FM05 NC B 3 FN31 W1AW       12/01/91 14:05 ADD");
  q = Qso("EM95", '9', "FN42", "VE3/K1ABCD", 33573, 5);
  q.mode = 4;
  EXPECT_EQ(FormatLogLine(q), "EM95 NC 9 4 FN42 VE3/K1ABCD 12/02/91 00:05 ADD");
  EXPECT_EQ(FormatLogLine(q).size(), 46u);
}

TEST(LogText, EachLineIsOnDiskAndTheFileStaysOpen) {
  Harness h;
  Program& p = h.Make();
  p.logbook.contestName = "TEST";
  TextFile& text = p.logbook.text;
  ASSERT_TRUE(text.Open(p.ContestPath(".DT5"), "ab"));
  EXPECT_EQ(AppendLogText(p.logbook, "first"), 0);
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")), "first\r\n");
  EXPECT_EQ(AppendLogText(p.logbook, std::vector<std::string>{"second", "third"}), 0);
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")), "first\r\nsecond\r\nthird\r\n");
  EXPECT_TRUE(text.IsOpen());

  // A line that cannot be written (the file may grow no more, as on a
  // full disk) is a status of its own, which ends in the error trap with
  // the log text's number, naming the file.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = ReadFile(h.File("TEST.DT5")).size();
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int16_t full = AppendLogText(p.logbook, "fourth");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(full, status::kLogTextFailed);
  try {
    FailOnLogText(p, full);
    ADD_FAILURE() << "no failure raised";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.number, error::kLogText);
    EXPECT_EQ(e.file, h.File("TEST.DT5"));
  }
  FailOnLogText(p, status::kDiskFull);  // a keyed file's status is the caller's to show
  text.Close();
  EXPECT_EQ(AppendLogText(p.logbook, "fifth"), status::kLogTextFailed);
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")), "first\r\nsecond\r\nthird\r\n");
}

TEST(ContestFiles, OpenCreatesAllFiveAndCloseLeavesThemComplete) {
  Harness h;
  Program& p = h.Make();
  p.logbook.contestName = "TEST";
  OpenContestFiles(p);
  for (const char* name : kKeyedFiles) EXPECT_TRUE(std::filesystem::exists(h.File(name))) << name;
  EXPECT_TRUE(p.logbook.text.IsOpen());

  // Each block is open on its own file with its own record length: the
  // records another block puts in come back whole through it.
  {
    RecordManager other(h.dir.path());
    KeyedFile<ScoreRecord> score;
    SetText(score.record.key, "FM05");
    score.record.counters[1] = {7, 3};
    KeyedFile<WorkedGridRecord> grids;
    SetText(grids.record.stationGrid, "FM05");
    SetText(grids.record.field, "FN");
    grids.record.bandMasks[31] = 2;
    ASSERT_EQ(OpenFile(other, score, "TEST.DT3"), 0);
    ASSERT_EQ(Call(other, op::kInsert, score), 0);
    ASSERT_EQ(OpenFile(other, grids, "TEST.DT4"), 0);
    ASSERT_EQ(Call(other, op::kInsert, grids), 0);
  }
  std::string key = "FM05";
  ASSERT_EQ(p.files.scoreFile.Get(p, op::kGetEqual, key, 0), 0);
  EXPECT_EQ(p.files.scoreFile.Record().counters[1].grids, 3);
  key = "FM05FN";
  ASSERT_EQ(p.files.gridFile.Get(p, op::kGetEqual, key, 0), 0);
  EXPECT_EQ(p.files.gridFile.Record().bandMasks[31], 2);
  p.files.scheduleFile.record = Schedule(33573, 1500, "W1AW");
  int16_t length = sizeof(ScheduleRecord);
  EXPECT_EQ(KeyOp(p.files.records, p.files.scheduleFile, op::kInsert, length, key, 0), 0);

  CloseContestFiles(p);
  EXPECT_FALSE(p.logbook.text.IsOpen());
  key = "FM05";
  EXPECT_EQ(p.files.scoreFile.Get(p, op::kGetEqual, key, 0), status::kFileNotOpen);
  CloseContestFiles(p);  // twice, or before anything was opened: no complaint
  EXPECT_EQ(h.Beeps(), 0);

  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(h.dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TEST.DT1", "TEST.DT2", "TEST.DT3", "TEST.DT4",
                                             "TEST.DT5", "TEST.DT7"}));
  EXPECT_EQ(RecordCounts(h.dir.path()), (std::vector<int>{1, 0, 1, 1}));
}

TEST(ContestFiles, AFileThatFailsEndsTheProgramBeforeTheNextIsTried) {
  Harness h;
  Program& p = h.Make();
  p.logbook.contestName = "TEST";
  const std::string junk = "not a keyed file\r\n";
  {
    std::FILE* f = std::fopen(h.File("TEST.DT3").c_str(), "wb");
    std::fputs(junk.c_str(), f);
    std::fclose(f);
  }
  h.Then([&] { EXPECT_EQ(TrimRight(h.Row(24)), "Unknown Btrieve error. STATUS= 2"); });
  h.Enter();
  EXPECT_THROW(OpenContestFiles(p), ProgramExit);
  EXPECT_TRUE(std::filesystem::exists(h.File("TEST.DT1")));
  EXPECT_TRUE(std::filesystem::exists(h.File("TEST.DT2")));
  EXPECT_FALSE(std::filesystem::exists(h.File("TEST.DT4")));
  EXPECT_FALSE(std::filesystem::exists(h.File("TEST.DT5")));
  EXPECT_EQ(ReadFile(h.File("TEST.DT3")), junk);
}

TEST(ContestStart, FirstStartCreatesEmptyFilesAndTheNextFindsTheirContents) {
  TempDir dir;
  {
    Harness h;
    h.options.dataDir = dir.path();
    h.Setup();
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
  }
  EXPECT_EQ(RecordCounts(dir.path()), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(ReadFile(dir / "TEST.DT5"), "");

  // Contents put in between two runs are there after the second.
  {
    RecordManager rm(dir.path());
    KeyedFile<ScheduleRecord> sched;
    ASSERT_EQ(OpenFile(rm, sched, "TEST.DT1"), 0);
    sched.record = Schedule(40000, 1200, "K1ABC");  // far ahead: no alarm
    ASSERT_EQ(Call(rm, op::kInsert, sched), 0);
  }
  {
    Harness h;
    h.options.dataDir = dir.path();
    h.Type(" TEST\r");
    for (int prompt = 0; prompt < 4; ++prompt) h.Enter();  // the stored values
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
  }
  EXPECT_EQ(RecordCounts(dir.path()), (std::vector<int>{1, 0, 0, 0}));
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find("journal"), std::string::npos) << e.path();
}

TEST(ContestStart, WithoutTheRecordManagerItEndsAfterTheMessage) {
  Harness h;
  h.options.recordManagerLoaded = false;
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(TrimRight(h.Row(24)), "20) Btrieve record manager not loaded.");
    const std::string prompt = "Press  " + kEnterSymbol + " ENTER  to continue. ";
    EXPECT_EQ(h.Text(25, 1, int(prompt.size())), prompt);
  });
  h.Enter();
  h.Run();
  EXPECT_TRUE(h.sim.keyboard.Done());
  for (const char* name : {"TEST.DT1", "TEST.DT2", "TEST.DT3", "TEST.DT4", "TEST.DT5", "TEST.DT7"})
    EXPECT_FALSE(std::filesystem::exists(h.File(name))) << name;
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
}

TEST(ContestStart, ADirectoryThatCannotBeWrittenGivesTheCreateError) {
  Harness h;
  h.options.dataDir = h.dir / "gone";
  h.Setup();
  h.Then([&] { EXPECT_EQ(TrimRight(h.Row(24)), "25) Create error. Invalid file name."); });
  h.Enter();
  h.Run();
  EXPECT_TRUE(h.sim.keyboard.Done());
  EXPECT_FALSE(std::filesystem::exists(h.dir / "gone"));
}

}  // namespace
}  // namespace kelvor::test
