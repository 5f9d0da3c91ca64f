// A correction or deletion cut off at every step in turn: a child process
// makes the change on the contest's files and ends abruptly (as a kill
// does) right before its n-th call into the keyed files; then the program
// starts on what is left. The log, the counts and the log text must agree,
// and the contact must be the old one or the new one, never both or
// neither.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "app/logging_script.h"
#include "contest/core/contest_files.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/logbook.h"
#include "support/wrapped_store.h"

namespace kelvor::test {
namespace {

constexpr int kEnded = 3;  // the child's exit status when it was cut off

// A record store whose process ends at a given call, before making it.
class EndingStore final : public ForwardingStore {
 public:
  EndingStore(std::unique_ptr<RecordStore> inner, int& left)
      : ForwardingStore(std::move(inner)), left_(left) {}
  int16_t Find(int key, Seek how, std::string_view indexKey, StoredRecord& out) override {
    Tick();
    return ForwardingStore::Find(key, how, indexKey, out);
  }
  int16_t Read(int64_t id, int key, StoredRecord& out) override {
    Tick();
    return ForwardingStore::Read(id, key, out);
  }
  int16_t Insert(std::span<const uint8_t> record, const std::vector<std::string>& keys,
                 int64_t& id) override {
    Tick();
    return ForwardingStore::Insert(record, keys, id);
  }
  int16_t Update(int64_t id, std::span<const uint8_t> record,
                 const std::vector<std::string>& keys) override {
    Tick();
    return ForwardingStore::Update(id, record, keys);
  }
  int16_t Delete(int64_t id) override {
    Tick();
    return ForwardingStore::Delete(id);
  }
  int16_t IndexKeys(int64_t id, std::vector<std::string>& keys) override {
    Tick();
    return ForwardingStore::IndexKeys(id, keys);
  }
  // The walk along every key, each read counted.
  int16_t Check() override { return RecordStore::Check(); }

 private:
  void Tick() {
    if (left_ > 0 && --left_ == 0) _exit(kEnded);
  }
  int& left_;
};

std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

void Restore(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e);
  for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

// Runs the change in a child cut off before its n-th store call: true
// when it was cut off, false when it got through.
bool CutOffAt(const std::filesystem::path& dir, int n,
              const std::function<LogReport(Program&)>& change) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 4;
    try {
      // The process ends right before the n-th store call from the change's
      // start (0: never).
      int left = 0;
      ProgramOptions options;
      options.dataDir = dir;
      options.store = std::make_shared<WrappedBackend>(
          dir, [&left](const std::string&, std::unique_ptr<RecordStore> opened) {
            return std::unique_ptr<RecordStore>(
                std::make_unique<EndingStore>(std::move(opened), left));
          });
      Program p(Devices{}, options);
      p.logbook.contestName = "TEST";
      OpenContestFiles(p);
      left = n;
      code = change(p).outcome == LogOutcome::kLogged ? 0 : 5;
    } catch (...) {
      code = 6;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  EXPECT_TRUE(code == kEnded || code == 0) << "child status " << code;
  return code == kEnded;
}

// The contacts of the log as key-0 lines.
std::vector<std::string> LogLines(Program& p) {
  std::vector<std::string> lines;
  for (int16_t operation = op::kGetFirst;; operation = op::kGetNext) {
    std::string key(19, ' ');
    if (p.files.logFile.Get(p, operation, key, 0) != 0) break;
    lines.push_back(FormatLogLine(p.files.logFile.Record()));
  }
  return lines;
}

struct Change {
  const char* what;
  std::function<LogReport(Program&)> run;
  QsoRecord old;
  bool deletion;
  QsoRecord now;
};

TEST(CutOffChange, EveryStepLeavesTheOldContactOrTheNewOneAndAStartPutsTheRestRight) {
  LogHarness first;
  first.Setup();
  TypeContact(first, 'B', 0, "K1ABC", "FN31");
  TypeContact(first, 'B', 0, "W1AW", "FN31");
  TypeContact(first, 'E', 0, "N2XX", "FN20");
  first.Exit();
  ASSERT_EQ(first.Run(), 0);
  first.program.reset();
  const std::filesystem::path dir = first.dir.path();
  const auto pristine = Files(dir);

  const int32_t day = 33572;
  const QsoRecord k1abc = MakeQso("FM05", 'B', "FN31", "K1ABC", day, 1405, 4, "NC");
  const QsoRecord w1aw = MakeQso("FM05", 'B', "FN31", "W1AW", day, 1405, 4, "NC");
  const QsoRecord n2xx = MakeQso("FM05", 'E', "FN20", "N2XX", day, 1405, 4, "NC");
  const QsoRecord moved = MakeQso("FM05", 'B', "EM95", "K1ABD", day, 1407, 3, "NC");
  const QsoRecord cw = MakeQso("FM05", 'E', "FN20", "N2XX", day, 1405, 3, "NC");
  const Change changes[] = {
      {"a correction to another key and a new square",
       [&](Program& p) { return CorrectContact(p.logbook, k1abc, moved); }, k1abc, false, moved},
      {"a correction under the same key", [&](Program& p) { return CorrectContact(p.logbook, n2xx, cw); },
       n2xx, false, cw},
      {"a deletion of a square's only contact",
       [&](Program& p) { return DeleteContact(p.logbook, n2xx); }, n2xx, true, {}},
  };
  for (const Change& c : changes) {
    int steps = 0;
    for (int n = 1; n < 200; ++n) {
      SCOPED_TRACE(std::string(c.what) + ", cut off at store call " + std::to_string(n));
      Restore(dir, pristine);
      const bool cut = CutOffAt(dir, n, c.run);

      // A start on what is left: a note to answer, perhaps, then the end.
      LogHarness start;
      start.options.dataDir = dir;
      start.Setup();
      start.Enter();
      start.Exit();
      ASSERT_EQ(start.Run(), 0);
      start.program.reset();

      Harness look;
      look.options.dataDir = dir;
      Program& p = look.Make();
      p.logbook.contestName = "TEST";
      OpenContestFiles(p);
      LogFindings found;
      ASSERT_EQ(CompareWithLog(p.logbook, false, found), 0);
      EXPECT_FALSE(found.Any()) << "counts " << found.counts << " lines " << found.lines
                                << " unfinished " << found.unfinished << " lost " << found.lost;
      // The contacts, as lines: those of the first run, or those with the
      // change made.
      std::vector<std::string> log = LogLines(p), before = {FormatLogLine(k1abc),
                                                            FormatLogLine(w1aw),
                                                            FormatLogLine(n2xx)};
      std::vector<std::string> after = before;
      std::erase(after, FormatLogLine(c.old));
      if (!c.deletion) after.push_back(FormatLogLine(c.now));
      for (auto* v : {&log, &before, &after}) std::sort(v->begin(), v->end());
      const bool unchanged = log == before, changed = log == after;
      EXPECT_TRUE(unchanged || changed) << ::testing::PrintToString(log);
      if (!cut) {
        EXPECT_TRUE(changed) << "the change went through";
        steps = n;
        break;
      }
    }
    EXPECT_GT(steps, 5) << c.what << ": the change was never cut off in the middle";
  }
}

}  // namespace
}  // namespace kelvor::test
