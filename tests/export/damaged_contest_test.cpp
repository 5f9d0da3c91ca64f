// A real contest's directory, damaged in the ways power cuts, full disks
// and careless hands damage it, met by the start-up and by the export.
// Each run happens in a child process that must end within a few seconds
// (a FIFO or a device in a file's place used to hang the program), and no
// file of the contest may change unless the stated repair says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/logging_script.h"
#include "export/rebuild.h"
#include "export/run_export.h"
#include "storage/record_manager.h"

namespace kelvor::test {
namespace {

constexpr int kSeconds = 5;
const std::string kEnd = "Press  \x11\xbd ENTER  to end program. ";
const std::string kContinue = "Press  \x11\xbd ENTER  to continue. ";

// What a bounded run saw; code -2 when it did not end in time.
struct Outcome {
  int code = -2;
  std::string row24, row25, out, err;
};

std::string Encode(const Outcome& o) {
  std::string s = std::to_string(o.code);
  for (const std::string* f : {&o.row24, &o.row25, &o.out, &o.err}) s += '\0' + *f;
  return s;
}

Outcome Decode(const std::string& s) {
  Outcome o;
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t end; (end = s.find('\0', at)) != std::string::npos; at = end + 1)
    parts.push_back(s.substr(at, end - at));
  parts.push_back(s.substr(at));
  if (parts.size() != 5) return o;
  o.code = std::stoi(parts[0]);
  o.row24 = parts[1];
  o.row25 = parts[2];
  o.out = parts[3];
  o.err = parts[4];
  return o;
}

// Runs body in a child process in dir; kills it after kSeconds.
Outcome Bounded(const std::filesystem::path& dir, std::function<Outcome()> body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(kSeconds + 5);  // in case the parent is gone
    std::string s = chdir(dir.c_str()) == 0 ? Encode(body()) : "-3";
    for (size_t done = 0; done < s.size();) {
      ssize_t n = write(fds[1], s.data() + done, s.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
  bool ended = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
    char buf[4096];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) {
      ended = true;
      break;
    }
    got.append(buf, size_t(n));
  }
  close(fds[0]);
  if (!ended) kill(pid, SIGKILL);
  int st = 0;
  waitpid(pid, &st, 0);
  return ended ? Decode(got) : Outcome{};
}

std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// The directory as a map: name -> kind and bytes, or where a link leads.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink())
      files[name] = "link to " + std::filesystem::read_symlink(e.path()).string();
    else if (e.is_fifo())
      files[name] = "fifo";
    else if (e.is_directory())
      files[name] = "directory";
    else
      files[name] = ReadFile(e.path());
  }
  return files;
}

// The files of a contest TEST as the program leaves them after three
// contacts and a schedule; the June date makes the Cabrillo contest known.
const LocalTime kJune = {1991, 6, 10, 18, 0, 0};

std::map<std::string, std::string> RealContest(const std::filesystem::path& dir) {
  {
    LogHarness h;
    h.sim.clock.SetLocal(kJune);
    h.options.dataDir = dir;
    h.Setup();
    TypeContact(h, 'B', 0, "K1ABC", "FN31");
    TypeContact(h, 'A', 1, "W1AW", "FN42");
    TypeContact(h, 'B', 2, "N4QQ/P", "EM95");
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
  }
  OtherStation other(dir);
  PositionInfo pos;
  EXPECT_EQ(other.Open(pos, "TEST.DT1"), 0);
  ScheduleRecord s{};
  s.date = 33399;
  s.time = 1900;
  SetText(s.call, "W5XYZ");
  SetText(s.grid, "EM12");
  EXPECT_EQ(other.Call(op::kInsert, pos, s, ""), 0);
  other.Call(op::kClose, pos, s, "");
  return Snapshot(dir);
}

// The names whose entries differ, for a readable failure.
std::string Changed(const std::map<std::string, std::string>& now,
                    const std::map<std::string, std::string>& want) {
  std::string names;
  for (const auto& [name, bytes] : now)
    if (!want.count(name) || want.at(name) != bytes) names += name + " ";
  for (const auto& [name, bytes] : want)
    if (!now.count(name)) names += name + " (gone) ";
  return names;
}

void Restore(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e);
  for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

void ZeroLastPage(const std::filesystem::path& file) {
  std::string bytes = ReadFile(file);
  ASSERT_EQ(bytes.size() % 4096, 0u) << file;
  ASSERT_GE(bytes.size(), 4 * 4096u) << file;
  std::fill(bytes.end() - 4096, bytes.end(), '\0');
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The start-up: the name, then whatever the case needs.
Outcome StartUp(const std::filesystem::path& dir, bool refused) {
  Outcome o;
  LogHarness h;
  h.sim.clock.SetLocal(kJune);
  h.options.dataDir = dir;
  if (refused) {
    h.Type(" TEST\r");
  } else {
    h.Setup();
  }
  h.Then([&] {
    o.row24 = h.Row(24);
    o.row25 = h.Row(25);
  });
  h.Enter();
  if (!refused) h.Exit();
  o.code = h.Run();
  return o;
}

Outcome Export(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome o;
  o.code = RunExport(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

class DamagedContest : public ::testing::Test {
 protected:
  void SetUp() override {
    pristine = RealContest(dir.path());
    Outcome e = Bounded(dir.path(), [] { return Export({"cabrillo", "TEST"}); });
    ASSERT_EQ(e.code, 0) << e.err;
    cabrillo = e.out;
    ASSERT_NE(cabrillo.find("W1AW"), std::string::npos);
  }
  TempDir dir;
  std::map<std::string, std::string> pristine;
  std::string cabrillo;
};

TEST_F(DamagedContest, StartUpAndExportEndAsStatedAndChangeNothingElse) {
  const std::filesystem::path d = dir.path();
  // The last contact's line, as the logging wrote it.
  const std::string dt5 = pristine.at("TEST.DT5");
  const std::string tornLine = dt5.substr(dt5.size() - 48, 46);
  ASSERT_EQ(tornLine.substr(17, 10), "N4QQ/P    ");
  struct Case {
    std::string what;
    std::function<void()> damage;
    // Start-up: refused (rows 24, 25 start so, exit 1) or mended (rows 24
    // and 25 show the note, the run goes on).
    bool refused;
    std::string row24, row25;
    // Export: exit 0 with the pristine log, or exit 1 with this in the error.
    std::string exportError;
    // The stated repair: what TEST.DT5 holds afterwards ("" unchanged).
    std::string mendedDt5;
  };
  std::vector<Case> cases = {
      {"log file missing", [&] { std::filesystem::remove(d / "TEST.DT2"); }, true,
       "TEST.DT2 is missing; TEST.DT3, .DT4, .DT5 still there.",
       "kelvor --rebuild TEST rebuilds it from TEST.DT5. Press \x11\xbd ENTER ", "--rebuild TEST",
       ""},
      {"score file a copy of the log file",
       [&] {
         std::filesystem::copy_file(d / "TEST.DT2", d / "TEST.DT3",
                                    std::filesystem::copy_options::overwrite_existing);
       },
       true, "Unknown Btrieve error. STATUS= 2",
       "TEST.DT3 is damaged; kelvor --rebuild TEST rebuilds it. Press \x11\xbd ENTER ", "", ""},
      {"cut off in the middle of the last line",
       [&] {
         std::string t = ReadFile(d / "TEST.DT5");
         std::ofstream(d / "TEST.DT5", std::ios::binary | std::ios::trunc)
             << t.substr(0, t.size() - 20);
       },
       false, "The cut-off last line was ended; 1 missing line added to the log text file",
       kContinue, "", "mid"},
      {"cut off after the last line's CR",
       [&] {
         std::string t = ReadFile(d / "TEST.DT5");
         std::ofstream(d / "TEST.DT5", std::ios::binary | std::ios::trunc)
             << t.substr(0, t.size() - 1);
       },
       false, "The cut-off last line of the log text file was ended.", kContinue, "", "whole"},
  };
  for (const char* ext : {".DT1", ".DT2", ".DT3", ".DT4"}) {
    const bool log = std::string(ext) == ".DT2", schedules = std::string(ext) == ".DT1";
    cases.push_back({std::string("zeroed page in ") + ext,
                     [&d, ext] { ZeroLastPage(d / (std::string("TEST") + ext)); }, true,
                     "Unknown Btrieve error. STATUS= 2",
                     schedules ? "TEST.DT1 is damaged. " + kEnd
                               : std::string("TEST") + ext +
                                     " is damaged; kelvor --rebuild TEST rebuilds it. Press "
                                     "\x11\xbd ENTER ",
                     log ? "damaged" : "", ""});
  }
  for (const char* ext : {".DT0", ".DT1", ".DT2", ".DT3", ".DT4", ".DT5"}) {
    const std::string file = std::string("TEST") + ext;
    struct Odd {
      const char* what;
      std::function<void(const std::filesystem::path&)> make;
      std::string is;
    };
    const Odd odds[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "a FIFO"},
        {"a directory",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "a directory"},
        {"a link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "a link to /dev/zero, a character device"},
    };
    for (const Odd& odd : odds) {
      auto make = odd.make;
      cases.push_back({file + " as " + odd.what,
                       [&d, file, make] {
                         std::filesystem::remove(d / file);
                         make(d / file);
                       },
                       true, file + " is " + odd.is + ", not a file.", kEnd,
                       file + " is " + odd.is + ", not a file", ""});
    }
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(d, pristine);
    c.damage();
    const auto damaged = Snapshot(d);

    Outcome s = Bounded(d, [&] { return StartUp(d, c.refused); });
    ASSERT_NE(s.code, -2) << "the start-up did not end within " << kSeconds << " s";
    EXPECT_EQ(s.code, c.refused ? 1 : 0);
    EXPECT_EQ(s.row24, Padded(c.row24));
    EXPECT_EQ(s.row25.substr(0, c.row25.size()), c.row25);
    auto after = Snapshot(d);
    auto expected = damaged;
    if (c.mendedDt5 == "mid")
      expected["TEST.DT5"] = damaged.at("TEST.DT5") + "\r\n" + tornLine + "\r\n";
    else if (c.mendedDt5 == "whole")
      expected["TEST.DT5"] = damaged.at("TEST.DT5") + "\n";
    if (!c.refused) expected["TEST.DT0"] = after["TEST.DT0"];  // a start writes its setup
    EXPECT_EQ(Changed(after, expected), "");
    if (c.mendedDt5 == "whole") {
      EXPECT_EQ(after["TEST.DT5"], pristine.at("TEST.DT5"));
    }

    Restore(d, pristine);
    c.damage();
    Outcome e = Bounded(d, [] { return Export({"cabrillo", "TEST"}); });
    ASSERT_NE(e.code, -2) << "the export did not end within " << kSeconds << " s";
    if (c.exportError.empty()) {
      EXPECT_EQ(e.code, 0) << e.err;
      EXPECT_EQ(e.out, cabrillo);
    } else {
      EXPECT_EQ(e.code, 1);
      EXPECT_EQ(e.out, "");
      EXPECT_NE(e.err.find(c.exportError), std::string::npos) << e.err;
    }
    EXPECT_EQ(Changed(Snapshot(d), damaged), "");
  }
}

// --rebuild gives back the log from the log text file, keeps the old files
// beside it, and the logger starts on the result.
TEST_F(DamagedContest, RebuildGivesBackTheLogItsExportAndTheOldFiles) {
  const std::filesystem::path d = dir.path();
  struct Case {
    std::string what;
    std::function<void()> damage;
    std::vector<std::string> movedAside;  // the old files kept
  };
  const std::vector<Case> cases = {
      {"log file deleted",
       [&] { std::filesystem::remove(d / "TEST.DT2"); },
       {"TEST.DT3", "TEST.DT4"}},
      {"zeroed page in the log file",
       [&] { ZeroLastPage(d / "TEST.DT2"); },
       {"TEST.DT2", "TEST.DT3", "TEST.DT4"}},
      {"score file a copy of the log file, the log text file a line short",
       [&] {
         std::filesystem::copy_file(d / "TEST.DT2", d / "TEST.DT3",
                                    std::filesystem::copy_options::overwrite_existing);
         std::string t = ReadFile(d / "TEST.DT5");
         std::ofstream(d / "TEST.DT5", std::ios::binary | std::ios::trunc)
             << t.substr(0, t.size() - 48);
       },
       {"TEST.DT2", "TEST.DT3", "TEST.DT4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(d, pristine);
    c.damage();
    const auto damaged = Snapshot(d);

    Outcome r = Bounded(d, [] {
      std::ostringstream out, err;
      Outcome o;
      o.code = RunRebuild({"test"}, out, err);
      o.out = out.str();
      o.err = err.str();
      return o;
    });
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("TEST.DT2 rebuilt from TEST.DT5"), std::string::npos) << r.out;

    // Never deleted: each old keyed file is there under its new name.
    const auto after = Snapshot(d);
    for (const std::string& file : c.movedAside) {
      int found = 0;
      for (const auto& [name, bytes] : after)
        if (name.rfind(file + ".damaged-", 0) == 0) {
          ++found;
          EXPECT_EQ(bytes, damaged.at(file)) << name;
        }
      EXPECT_EQ(found, 1) << file;
    }
    EXPECT_EQ(after.at("TEST.DT5"), damaged.at("TEST.DT5"));
    EXPECT_EQ(after.at("TEST.DT1"), damaged.at("TEST.DT1"));

    Outcome e = Bounded(d, [] { return Export({"cabrillo", "TEST"}); });
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(e.out, cabrillo);

    Outcome s = Bounded(d, [&] { return StartUp(d, false); });
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.row24.find("damaged"), std::string::npos) << s.row24;
  }
}

TEST_F(DamagedContest, RebuildRefusesWhatItCannotUse) {
  const std::filesystem::path d = dir.path();
  struct Case {
    std::string what;
    std::function<void()> damage;
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"no log text file",
       [&] { std::filesystem::remove(d / "TEST.DT5"); },
       {"TEST"},
       1,
       "TEST.DT5"},
      {"the log text file a FIFO",
       [&] {
         std::filesystem::remove(d / "TEST.DT5");
         mkfifo((d / "TEST.DT5").c_str(), 0644);
       },
       {"TEST"},
       1,
       "TEST.DT5 is a FIFO"},
      {"no name", [] {}, {}, 2, "one contest name"},
      {"not a name", [] {}, {"../TEST"}, 2, "not a contest name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(d, pristine);
    c.damage();
    const auto damaged = Snapshot(d);
    Outcome r = Bounded(d, [&] {
      std::ostringstream out, err;
      Outcome o;
      o.code = RunRebuild(c.args, out, err);
      o.err = err.str();
      return o;
    });
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Changed(Snapshot(d), damaged), "");
  }
}

}  // namespace
}  // namespace kelvor::test
