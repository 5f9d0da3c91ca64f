// A contest begun on one PC's local files, copied onto the server with
// --import: the export from the server equals the export from the files,
// and the logger carries on there with everything in step.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/logging_script.h"
#include "base/storage/contest_server.h"
#include "contest/core/logbook_context.h"
#include "contest/logbook/log_repair.h"
#include "support/wrapped_store.h"
#include "tools/import_contest.h"
#include "tools/run_export.h"

namespace kelvor::test {
namespace {

struct Ran {
  int code;
  std::string out, err;
};

Ran Import(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
           const std::filesystem::path& dir) {
  std::ostringstream out, err;
  int code = RunImport(args, store, dir, out, err);
  return {code, out.str(), err.str()};
}

// The export as the program writes it, from the files in dir or (with a
// store) from the server; the ADIF creation time is left out.
Ran Export(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
           const std::filesystem::path& dir) {
  char cwd[4096];
  EXPECT_TRUE(getcwd(cwd, sizeof cwd));
  EXPECT_EQ(chdir(dir.c_str()), 0);
  std::ostringstream out, err;
  int code = store ? RunExport(args, store, out, err) : RunExport(args, out, err);
  EXPECT_EQ(chdir(cwd), 0);
  std::string text;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);)
    if (line.find("CREATED_TIMESTAMP") == std::string::npos) text += line + "\n";
  return {code, text, err.str()};
}

// A rover's contest logged on local files: two station grids, several
// bands, a schedule.
void LocalContest(LogHarness& h) {
  h.Setup("JUNE", "0", "FM05", "NC", "W4ABC");
  TypeContact(h, 'B', 3, "K1ABC", "FN31");
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  TypeContact(h, 'D', 0, "K1ABC", "FN31");
  h.Key(AltFKey(2));
  h.Type("FN20\rGA\r");
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  TypeContact(h, 'A', 0, "N2XX/R", "FN20");
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  h.program.reset();
}

TEST(Import, ALocalContestOnTheServerExportsTheSameAndLogsOn) {
  LogHarness local;
  LocalContest(local);
  const std::string uri = PgServer::Get().NewDatabase();
  auto store = ConnectTo(uri);

  Ran r = Import({"june"}, store, local.dir.path());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "kelvor: JUNE: 5 contacts and 5 log lines copied to " +
                       store->Server()->Where() + "\n");
  EXPECT_EQ(r.err, "");

  for (const char* format : {"cabrillo", "adif"}) {
    SCOPED_TRACE(format);
    Ran files = Export({format, "JUNE", "--contest", "ARRL-VHF-JUN"}, nullptr, local.dir.path());
    Ran server =
        Export({format, "JUNE", "--contest", "ARRL-VHF-JUN"}, ConnectTo(uri), local.dir.path());
    ASSERT_EQ(files.code, 0) << files.err;
    ASSERT_EQ(server.code, 0) << server.err;
    EXPECT_EQ(server.out, files.out);
    EXPECT_NE(files.out.find("N2XX/R"), std::string::npos);
  }

  // A second import of the same contest is refused and changes nothing.
  r = Import({"JUNE"}, store, local.dir.path());
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "kelvor: JUNE: the server " + store->Server()->Where() +
                       " already holds a contest of that name\n");
  std::vector<std::string> lines;
  ASSERT_EQ(store->Server()->ReadLines("JUNE", lines), 0);
  EXPECT_EQ(lines.size(), 5u);

  // A workstation joins on the server: the contest's record, its score and
  // its log text are those of the local files, and nothing needs mending.
  LogHarness station;
  station.options.store = ConnectTo(uri);
  station.storeUri = uri;
  station.Type(" JUNE\r");
  for (int i = 0; i < 4; ++i) station.Enter();
  station.Then([&] {
    EXPECT_EQ(station.Text(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(station.Text(1, 33, 10), "Grid: FN20");
    EXPECT_EQ(station.Text(4, 14, 25), ScoreRow("1", "1", "1", "1"));
    EXPECT_EQ(station.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
  });
  station.Key(AltFKey(6));
  station.Then([&] { EXPECT_EQ(station.Text(17, 14, 25), ScoreRow("5", "6", "5", "30")); });
  station.Key(AltFKey(6));
  TypeContact(station, 'B', 0, "W1AW", "FN42");
  station.Exit();
  ASSERT_EQ(station.Run(), 0);
  EXPECT_EQ(station.ContactLines("JUNE"), ReadFile(local.File("JUNE.DT5")) +
                                         "FN20 GA B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n");
}

TEST(Import, RequestsThatCannotBeDoneChangeNothing) {
  LogHarness local;
  LocalContest(local);
  auto store = ConnectTo(PgServer::Get().NewDatabase());
  struct Case {
    std::vector<std::string> args;
    bool withStore;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {{}, true, 2, "kelvor: --import takes one contest name\n"},
      {{"JUNE", "MORE"}, true, 2, "kelvor: --import takes one contest name\n"},
      {{"JU'NE;"}, true, 2, "kelvor: 'JU'NE;' is not a contest name\n"},
      {{"JUNE"}, false, 2, "kelvor: --import needs the server: --store URI or KELVOR_STORE\n"},
      {{"JULY"}, true, 1, "kelvor: JULY: no contest of that name here (JULY.DT0 is missing)\n"},
  };
  for (const Case& c : cases) {
    Ran r = Import(c.args, c.withStore ? store : nullptr, local.dir.path());
    EXPECT_EQ(r.code, c.code) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  bool holds = true;
  ASSERT_EQ(store->Server()->HoldsContest("JUNE", holds), 0);
  EXPECT_FALSE(holds);

  // A damaged log file stops the import before anything is copied.
  { std::ofstream(local.File("JUNE.DT2"), std::ios::binary | std::ios::trunc) << "not a log"; }
  Ran r = Import({"JUNE"}, store, local.dir.path());
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "kelvor: JUNE: cannot open JUNE.DT2: the file is damaged or not one of ours\n");
  ASSERT_EQ(store->Server()->HoldsContest("JUNE", holds), 0);
  EXPECT_FALSE(holds);
}

// An import of JUNE refused with one line, which left nothing of the
// contest on the server.
void ExpectNothingCopied(const Ran& r, const std::string& line, StoreBackend& server) {
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kelvor: JUNE: " + line + "\n");
  bool holds = true;
  ASSERT_EQ(server.Server()->HoldsContest("JUNE", holds), 0);
  EXPECT_FALSE(holds);
}

// A score file that takes no new record.
class NoInserts final : public ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;
  int16_t Insert(std::span<const uint8_t>, const std::vector<std::string>&, int64_t&) override {
    return status::kDiskFull;
  }
};

// The copy is one server transaction: a failure after the contacts went
// in leaves nothing of the contest on the server.
TEST(Import, AFailureHalfWayLeavesNothingOnTheServer) {
  LogHarness local;
  LocalContest(local);
  const std::string uri = PgServer::Get().NewDatabase();
  auto failing = std::make_shared<WrappedBackend>(
      ConnectTo(uri), [](const std::string& name, std::unique_ptr<RecordStore> opened) {
        if (!name.ends_with(".DT3")) return opened;
        return std::unique_ptr<RecordStore>(std::make_unique<NoInserts>(std::move(opened)));
      });
  Ran r = Import({"JUNE"}, failing, local.dir.path());
  auto server = ConnectTo(uri);
  ExpectNothingCopied(
      r, "cannot count JUNE.DT3 and JUNE.DT4 from the log on the server: record manager status 18",
      *server);
  // Taken back whole: a second try on the same server copies everything.
  r = Import({"JUNE"}, server, local.dir.path());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "kelvor: JUNE: 5 contacts and 5 log lines copied to " +
                       server->Server()->Where() + "\n");
}

// Counts are never copied: the score and worked-grid files on the server
// are counted from the log, whatever the local ones say.
TEST(Import, TheServersCountsAreThoseOfTheLogNotOfTheLocalFiles) {
  LogHarness local;
  LocalContest(local);
  {
    OtherStation files(local.dir.path());
    PositionInfo score, grids;
    ASSERT_EQ(files.Open(score, "JUNE.DT3"), 0);
    ASSERT_EQ(files.Open(grids, "JUNE.DT4"), 0);
    ScoreRecord all{};
    ASSERT_EQ(files.Call(op::kGetEqual, score, all, "0000"), 0);
    all.counters[BandIndex('B')] = {99, 42};
    ASSERT_EQ(files.Call(op::kUpdate, score, all, "0000"), 0);
    WorkedGridRecord stray{};
    SetText(stray.stationGrid, "FM05");
    SetText(stray.field, "AA");
    stray.bandMasks[0] = 1;
    ASSERT_EQ(files.Call(op::kInsert, grids, stray, ""), 0);
  }
  const std::string uri = PgServer::Get().NewDatabase();
  Ran r = Import({"JUNE"}, ConnectTo(uri), local.dir.path());
  ASSERT_EQ(r.code, 0) << r.err;

  LogHarness view;
  view.storeUri = uri;
  OtherStation server(view);
  PositionInfo score, grids;
  ASSERT_EQ(server.Open(score, "JUNE.DT3"), 0);
  ASSERT_EQ(server.Open(grids, "JUNE.DT4"), 0);
  ScoreRecord all{};
  ASSERT_EQ(server.Call(op::kGetEqual, score, all, "0000"), 0);
  // Three contacts on 144 MHz, each a new square from its station grid.
  EXPECT_EQ(all.counters[BandIndex('B')].qsos, 3);
  EXPECT_EQ(all.counters[BandIndex('B')].grids, 3);
  WorkedGridRecord stray{};
  EXPECT_EQ(server.Call(op::kGetEqual, grids, stray, "FM05AA"), status::kKeyNotFound);

  // Every record there is what a recount of the server's log gives.
  RecordManager onServer(ConnectTo(uri));
  LogbookContext book(onServer, {});
  book.contestName = "JUNE";
  LogFindings found;
  ASSERT_EQ(CompareWithLog(book, false, found), 0);
  EXPECT_FALSE(found.Any());
}

// A log that lacks contacts its log text holds is refused as the start-up
// refuses it, before anything is written here or there.
TEST(Import, ALogThatLostContactsIsRefusedAndNothingIsCopied) {
  LogHarness local;
  LocalContest(local);
  {
    OtherStation files(local.dir.path());
    PositionInfo log;
    ASSERT_EQ(files.Open(log, "JUNE.DT2"), 0);
    QsoRecord q{};
    ASSERT_EQ(files.Call(op::kGetEqual, log, q, "FM05BFN42W1AW      "), 0);
    ASSERT_EQ(files.Call(op::kDelete, log, q, ""), 0);
  }
  const std::string text = ReadFile(local.File("JUNE.DT5"));
  auto store = ConnectTo(PgServer::Get().NewDatabase());
  ExpectNothingCopied(Import({"JUNE"}, store, local.dir.path()),
                      "JUNE.DT2 lacks a contact that JUNE.DT5 holds (kelvor --rebuild JUNE "
                      "rebuilds it from JUNE.DT5); nothing was copied",
                      *store);
  std::vector<std::string> lines;
  ASSERT_EQ(store->Server()->ReadLines("JUNE", lines), 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ReadFile(local.File("JUNE.DT5")), text);
}

// Something that is not a file in a contest file's place is refused
// before anything is read: a FIFO nobody writes would hold the copy for
// ever. Each import runs in a child of its own, given a minute (a refusal
// takes a moment; only a hang reaches the deadline).
TEST(Import, AFifoInAFilesPlaceIsRefusedAtOnce) {
  LogHarness local;
  LocalContest(local);
  const std::string uri = PgServer::Get().NewDatabase();
  for (const char* file : {"JUNE.DT5", "JUNE.DT0", "JUNE.DT2"}) {
    SCOPED_TRACE(file);
    const std::filesystem::path path = local.File(file), kept = local.File("kept");
    std::filesystem::rename(path, kept);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    if (child == 0) {
      close(out[0]);
      alarm(90);
      Ran r = Import({"JUNE"}, ConnectTo(uri), local.dir.path());
      const std::string said = std::to_string(r.code) + " " + r.err;
      _exit(write(out[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 3);
    }
    close(out[1]);
    pollfd ready{out[0], POLLIN, 0};
    std::string said;
    if (poll(&ready, 1, 60000) == 1) {
      char buf[512];
      for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    }
    close(out[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(said, std::string("1 kelvor: JUNE: ") + file + " is a FIFO, not a file\n");
    std::filesystem::remove(path);
    std::filesystem::rename(kept, path);
  }
  bool holds = true;
  ASSERT_EQ(ConnectTo(uri)->Server()->HoldsContest("JUNE", holds), 0);
  EXPECT_FALSE(holds);
}

}  // namespace
}  // namespace kelvor::test
