// A real contest's directory, damaged in the ways power cuts, full disks
// and careless hands damage it, met by the start-up and by the export.
// Each run happens in a child process that must end within a few seconds
// (a FIFO or a device in a file's place used to hang the program), and no
// file of the contest may change unless the stated repair says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/logging_script.h"
#include "base/digital/wsjtx_message.h"
#include "base/platform/udp_inbox.h"
#include "base/storage/record_manager.h"
#include "tools/rebuild.h"
#include "tools/run_export.h"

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

// Without the power to read or write whatever it likes: as root the
// program would read a file its mode forbids, as no operator's program can.
void LikeAnOperator() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2]{};
  if (syscall(SYS_capget, &header, caps) != 0) return;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) caps[cap / 32].effective &= ~(1u << (cap % 32));
  syscall(SYS_capset, &header, caps);
}

// Runs body in a child process in dir, as an operator; kills it after
// kSeconds.
Outcome Bounded(const std::filesystem::path& dir, std::function<Outcome()> body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(kSeconds + 5);  // in case the parent is gone
    LikeAnOperator();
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

// The files of a contest TEST as the program leaves them: five contacts,
// one corrected and one deleted in the log browser, one more logged, and a
// schedule. The June date makes the Cabrillo contest known.
const LocalTime kJune = {1991, 6, 10, 18, 0, 0};

std::map<std::string, std::string> RealContest(const std::filesystem::path& dir) {
  {
    LogHarness h;
    h.sim.clock.SetLocal(kJune);
    h.options.dataDir = dir;
    h.Setup();
    TypeContact(h, 'B', 0, "K1ABC", "FN31");
    TypeContact(h, 'A', 1, "W1AW", "FN42");
    TypeContact(h, 'B', 0, "K2XX", "FN20");
    TypeContact(h, 'A', 0, "N5ZZ", "EM12");
    h.Key(FKey(2));  // A EM12 N5ZZ, A FN42 W1AW, B FN20 K2XX, B FN31 K1ABC
    h.Key(Key::Ext(scan::Down));
    h.Key(Key::Ext(scan::Down));
    h.Key(FKey(2));
    h.Type("\r\r\r\r\rFN21\ry");  // K2XX was in FN21
    h.Key(Key::Ext(scan::Up));
    h.Key(Key::Ext(scan::Up));
    h.Key(FKey(3));
    h.Type("y");  // N5ZZ was no contact
    h.Esc();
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

void Rewrite(const std::filesystem::path& file, const std::function<void(std::string&)>& change) {
  std::string bytes = ReadFile(file);
  change(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void ZeroLastPage(const std::filesystem::path& file) {
  Rewrite(file, [&](std::string& bytes) {
    ASSERT_EQ(bytes.size() % 4096, 0u) << file;
    ASSERT_GE(bytes.size(), 4 * 4096u) << file;
    std::fill(bytes.end() - 4096, bytes.end(), '\0');
  });
}

// The log file's record of a contact, byte for byte.
std::string RecordOf(const std::filesystem::path& dir, const std::string& call,
                     const std::string& file = "TEST.DT2") {
  OtherStation other(dir);
  PositionInfo pos;
  EXPECT_EQ(other.Open(pos, file), 0);
  QsoRecord q{};
  for (int16_t st = other.Call(op::kGetFirst, pos, q, std::string(19, ' ')); st == 0;
       st = other.Call(op::kGetNext, pos, q, std::string(19, ' ')))
    if (GetTrimmed(q.call) == call) break;
  other.Call(op::kClose, pos, q, "");
  EXPECT_EQ(GetTrimmed(q.call), call);
  return std::string(reinterpret_cast<const char*>(&q), sizeof q);
}

// Flips a byte (at `offset` in the record) of the contact's record where
// the log file keeps its data.
void FlipRecordByte(const std::filesystem::path& dir, const std::string& call, size_t offset) {
  const std::string record = RecordOf(dir, call);
  Rewrite(dir / "TEST.DT2", [&](std::string& bytes) {
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(record, at + 1), std::string::npos);
    bytes[at + offset] = char(bytes[at + offset] ^ 0x01);
  });
}

// Takes a contact out of a log file the way a stray program would.
void DeleteRecordOf(const std::filesystem::path& dir, const std::string& file,
                    const std::string& call) {
  const std::string record = RecordOf(dir, call, file);
  QsoRecord q;
  std::memcpy(&q, record.data(), sizeof q);
  OtherStation other(dir);
  PositionInfo pos;
  ASSERT_EQ(other.Open(pos, file), 0);
  ASSERT_EQ(other.Call(op::kGetEqual, pos, q, LogKey0(q)), 0);
  ASSERT_EQ(other.Call(op::kDelete, pos, q, ""), 0);
  other.Call(op::kClose, pos, q, "");
}

// Rows 24 and 25 as the program shows them at its next wait.
void TakeRows(LogHarness& h, Outcome& o) {
  h.Then([&] {
    o.row24 = h.Row(24);
    o.row25 = h.Row(25);
  });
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
  TakeRows(h, o);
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

Outcome Rebuild(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome o;
  o.code = RunRebuild(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

std::vector<std::string> QsoLines(const std::string& cabrillo) {
  std::vector<std::string> lines;
  std::istringstream in(cabrillo);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("QSO:", 0) == 0) lines.push_back(l);
  return lines;
}

// The pristine log text's line that holds `text`.
std::string LineWith(const std::string& dt5, const std::string& text) {
  std::istringstream in(dt5);
  for (std::string l; std::getline(in, l);)
    if (l.find(text) != std::string::npos) return l.substr(0, l.size() - 1);  // without CR
  ADD_FAILURE() << "no line with " << text;
  return "";
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

class DamagedContest : public ::testing::Test {
 protected:
  void SetUp() override {
    pristine = RealContest(dir.path());
    Outcome e = Bounded(dir.path(), [] { return Export({"cabrillo", "TEST"}); });
    ASSERT_EQ(e.code, 0) << e.err;
    cabrillo = e.out;
    ASSERT_EQ(QsoLines(cabrillo).size(), 4u) << cabrillo;
    ASSERT_NE(cabrillo.find("K2XX          FN21"), std::string::npos) << cabrillo;
    ASSERT_EQ(cabrillo.find("N5ZZ"), std::string::npos) << cabrillo;
  }
  TempDir dir;
  std::map<std::string, std::string> pristine;
  std::string cabrillo;
};

// One fault at a time, against the start-up, the export and --rebuild, each
// on the damaged files as they were, every file compared before and after.
struct Fault {
  std::string what;
  std::function<void(const std::filesystem::path&)> damage;
  // The start-up: refused with rows 24 and 25 (exit 1, nothing written),
  // or going on with rows 24 and 25 as its note (blank: none) and the log
  // text file mended into mendedDt5 of the damaged one.
  bool refused;
  std::string row24, row25;
  std::function<std::string(const std::string&)> mendedDt5;
  // The export: "" for the pristine log, else exit 1 with this in the error.
  std::string exportSays;
  // --rebuild: its exit code and something it says; the files it moves
  // aside (kept whole under another name), the ones it may write where
  // they stand, the lines it sets aside. After it a start finds all in
  // step and the export gives the pristine QSO lines, or qsosAfter of them.
  int rebuildCode;
  std::string rebuildSays;
  std::vector<std::string> movedAside, rewritten, setAside;
  std::function<std::vector<std::string>(std::vector<std::string>)> qsosAfter;
  // Row 24 of the start after the rebuild: "" for nothing to say.
  std::string afterRebuild = "";
};

TEST_F(DamagedContest, EachFaultMeetsItsStatedOutcomeAndChangesNothingElse) {
  const std::filesystem::path d = dir.path();
  const std::string dt5 = pristine.at("TEST.DT5");
  const std::string lastLine = dt5.substr(dt5.size() - 48, 46);
  ASSERT_EQ(lastLine.substr(17, 10), "N4QQ/P    ");
  const std::string w1aw = LineWith(dt5, "W1AW"), k1abc = LineWith(dt5, "K1ABC");
  const std::string dt2 = "TEST.DT2", dt3 = "TEST.DT3", dt4 = "TEST.DT4", dt1 = "TEST.DT1";
  const std::string rebuildLog = "kelvor --rebuild TEST rebuilds it from TEST.DT5. Press \x11\xbd ENTER ";
  const std::string recount = "kelvor --rebuild TEST counts it again from the log. Press \x11\xbd ENTER ";
  const std::string setAsideDt1 = "kelvor --rebuild TEST sets it aside, schedules lost. Press \x11\xbd ENTER ";
  const std::string kRemoveDt0 = "Remove it to set the contest up again. " + kEnd;
  const std::string fresh = "TEST.DT2 rebuilt from TEST.DT5: 4 contacts;";
  const std::string kept = "TEST.DT2 already holds what TEST.DT5 implies: 4 contacts;";
  auto cut = [](const std::string& file) {
    return [file](const std::filesystem::path& at) {
      std::filesystem::resize_file(at / file, std::filesystem::file_size(at / file) - 1);
    };
  };
  auto unreadable = [](const std::string& file) {
    return [file](const std::filesystem::path& at) {
      std::filesystem::permissions(at / file, std::filesystem::perms::owner_write);
    };
  };
  std::vector<Fault> faults = {
      {"log file missing", [](const std::filesystem::path& at) { std::filesystem::remove(at / "TEST.DT2"); },
       true, "TEST.DT2 is missing; TEST.DT3, .DT4, .DT5 still there.", rebuildLog, nullptr,
       "--rebuild TEST", 0, fresh, {}, {dt2}, {}, nullptr},
      // Calls go into the log upper case, as the logging stores them.
      {"log file missing, a call in DT5 in lower case",
       [](const std::filesystem::path& at) {
         std::filesystem::remove(at / "TEST.DT2");
         Rewrite(at / "TEST.DT5", [](std::string& t) { t = Replaced(t, "W1AW  ", "w1aw  "); });
       },
       true, "TEST.DT2 is missing; TEST.DT3, .DT4, .DT5 still there.", rebuildLog, nullptr,
       "--rebuild TEST", 0, fresh, {}, {dt2}, {}, nullptr},
      {"a one-byte cut of DT2", cut(dt2), true, "TEST.DT2 is damaged.", rebuildLog, nullptr,
       "the file is damaged", 0, fresh, {dt2}, {dt2}, {}, nullptr},
      {"a one-byte cut of DT3", cut(dt3), true, "TEST.DT3 is damaged.", recount, nullptr, "", 0,
       kept, {dt3}, {dt3}, {}, nullptr},
      {"a one-byte cut of DT4", cut(dt4), true, "TEST.DT4 is damaged.", recount, nullptr, "", 0,
       kept, {dt4}, {dt4}, {}, nullptr},
      {"a flipped byte in a contact's call",
       [](const std::filesystem::path& at) { FlipRecordByte(at, "K1ABC", 10); }, true,
       "TEST.DT2 is damaged.", rebuildLog, nullptr, "the file is damaged", 0, fresh, {dt2}, {dt2},
       {}, nullptr},
      {"a flipped byte in a contact's time",
       [](const std::filesystem::path& at) { FlipRecordByte(at, "K1ABC", 23); }, true,
       "TEST.DT2 lacks a contact that TEST.DT5 holds.", rebuildLog, nullptr,
       "TEST.DT2 lacks a contact that TEST.DT5 holds", 0, "(1 put in, 1 taken out)", {}, {dt2},
       {Replaced(k1abc, "18:00", "18:01")}, nullptr},
      {"rows deleted from DT2, DT5 whole",
       [](const std::filesystem::path& at) {
         DeleteRecordOf(at, "TEST.DT2", "K1ABC");
         DeleteRecordOf(at, "TEST.DT2", "W1AW");
       },
       true, "TEST.DT2 lacks 2 contacts that TEST.DT5 holds.", rebuildLog, nullptr,
       "TEST.DT2 lacks 2 contacts that TEST.DT5 holds", 0, "(2 put in, 0 taken out)", {}, {dt2},
       {}, nullptr},
      {"DT0 unreadable", unreadable("TEST.DT0"), true, "TEST.DT0 cannot be read (permission).",
       kEnd, nullptr, "TEST.DT0 cannot be read (permission)", 1,
       "TEST.DT0 cannot be read (permission)", {}, {}, {}, nullptr},
      {"DT0 zeroed",
       [](const std::filesystem::path& at) {
         Rewrite(at / "TEST.DT0", [](std::string& t) { t.assign(t.size(), '\0'); });
       },
       true, "TEST.DT0 holds no contest configuration.", kRemoveDt0, nullptr,
       "TEST.DT0 is not the configuration of a completed contest setup", 1,
       "TEST.DT0 holds no contest configuration; remove it", {}, {}, {},
       nullptr},
      {"DT0 empty",
       [](const std::filesystem::path& at) { Rewrite(at / "TEST.DT0", [](std::string& t) { t.clear(); }); },
       true, "TEST.DT0 holds no contest configuration.", kRemoveDt0, nullptr,
       "TEST.DT0 is not the configuration of a completed contest setup", 1,
       "TEST.DT0 holds no contest configuration; remove it", {}, {}, {},
       nullptr},
      {"DT3 read-only",
       [](const std::filesystem::path& at) {
         std::filesystem::permissions(at / "TEST.DT3", std::filesystem::perms::owner_read);
       },
       true, "TEST.DT3 cannot be written (permission).", kEnd, nullptr, "", 1,
       "TEST.DT3 cannot be written (permission); nothing was changed", {}, {}, {}, nullptr},
      // A log the operator may only read is still exported.
      {"DT2 read-only",
       [](const std::filesystem::path& at) {
         std::filesystem::permissions(at / "TEST.DT2", std::filesystem::perms::owner_read);
       },
       true, "TEST.DT2 cannot be written (permission).", kEnd, nullptr, "", 1,
       "TEST.DT2 cannot be written (permission); nothing was changed", {}, {}, {}, nullptr},
      {"DT1 damaged", cut(dt1), true, "TEST.DT1 is damaged.", setAsideDt1, nullptr, "", 0,
       "(its schedules are lost)", {dt1}, {}, {}, nullptr},
      {"DT5 unreadable", unreadable("TEST.DT5"), true, "TEST.DT5 cannot be read (permission).",
       kEnd, nullptr, "TEST.DT5 cannot be read (permission)", 1,
       "TEST.DT5 cannot be read (permission)", {}, {}, {}, nullptr},
      {"a DT5 line edited",
       [](const std::filesystem::path& at) {
         Rewrite(at / "TEST.DT5", [](std::string& t) { t = Replaced(t, "W1AW  ", "W1AX  "); });
       },
       // The log's W1AW keeps its place and gets its line; the W1AX no
       // log holds is taken for one changed in lines the text lacks.
       true, "TEST.DT2 lacks a contact that TEST.DT5 holds.", rebuildLog, nullptr,
       "TEST.DT2 lacks a contact that TEST.DT5 holds", 0,
       "1 contact of TEST.DT5 that TEST.DT2 no longer holds left out", {}, {"TEST.DT5"}, {},
       nullptr},
      {"a NUL byte in a line",
       [](const std::filesystem::path& at) {
         Rewrite(at / "TEST.DT5", [](std::string& t) { t = Replaced(t, "W1AW", std::string("W1\0W", 4)); });
       },
       false, "1 missing line added to the log text file", kContinue,
       [&](const std::string& t) { return t + w1aw + "\r\n"; }, "", 0,
       "line 2 of TEST.DT5 left out (not a log line)", {}, {"TEST.DT5"}, {}, nullptr,
       "TEST.DT5: line 2 left out (not a log line)."},
      {"score file a copy of the log file",
       [](const std::filesystem::path& at) {
         std::filesystem::copy_file(at / "TEST.DT2", at / "TEST.DT3",
                                    std::filesystem::copy_options::overwrite_existing);
       },
       true, "TEST.DT3 holds another file's records, not the score file's.", recount, nullptr, "",
       0, kept, {dt3}, {dt3}, {}, nullptr},
      {"cut off in the middle of the last line",
       [](const std::filesystem::path& at) {
         Rewrite(at / "TEST.DT5", [](std::string& t) { t.resize(t.size() - 20); });
       },
       false, "The cut-off last line was ended; 1 missing line added to the log text file",
       kContinue, [&](const std::string& t) { return t + "\r\n" + lastLine + "\r\n"; }, "", 0,
       "the contact it was written for stays as TEST.DT2 holds it", {}, {"TEST.DT5"}, {},
       nullptr},
      {"cut off after the last line's CR",
       [](const std::filesystem::path& at) {
         Rewrite(at / "TEST.DT5", [](std::string& t) { t.resize(t.size() - 1); });
       },
       false, "The cut-off last line of the log text file was ended.", kContinue,
       [](const std::string& t) { return t + "\n"; }, "", 0, kept, {}, {"TEST.DT5"}, {},
       nullptr},
  };
  // Lines of the log text that read as no contact, or repeat one that
  // stands: the start goes on and names them at the first field, the
  // rebuild warns of them; the contacts stay as they are.
  const std::string added = lastLine.substr(0, 42) + " ADD";
  const struct {
    std::string what, lines, note, warning;
  } leftOut[] = {
      {"garbage", "garbage\r\n", "line 9 left out (not a log line)",
       "line 9 of TEST.DT5 left out (not a log line)"},
      {"a band that is none", Replaced(added, " B ", " Z ") + "\r\n",
       "line 9 left out (not a log line)", "line 9 of TEST.DT5 left out"},
      {"a mode that is none", Replaced(added, " B 3 ", " B 7 ") + "\r\n",
       "line 9 left out (not a log line)", "line 9 of TEST.DT5 left out"},
      {"a time of 25:99", added.substr(0, 37) + "25:99 ADD\r\n", "line 9 left out (not a log line)",
       "line 9 of TEST.DT5 left out"},
      {"an 8 KB line", std::string(8192, 'X') + "\r\n", "line 9 left out (not a log line)",
       "line 9 of TEST.DT5 left out"},
      {"five garbage lines", std::string("a\r\nb\r\nc\r\nd\r\ne\r\n"),
       "lines 9, 10, 11 and 2 more left out (not log lines)", "line 13 of TEST.DT5 left out"},
      {"the first line again", dt5.substr(0, 48), "line 9 repeats an earlier contact",
       "line 9 of TEST.DT5 repeats an earlier contact"},
      {"an unreadable line and a repeated one", "garbage\r\n" + dt5.substr(48, 48),
       "line 9 left out (not a log line); line 10 repeats an earlier contact",
       "line 10 of TEST.DT5 repeats an earlier contact"},
  };
  for (const auto& l : leftOut) {
    const std::string lines = l.lines, note = "TEST.DT5: " + l.note + ".";
    faults.push_back({"DT5 with " + l.what + " at its end",
                      [lines](const std::filesystem::path& at) {
                        Rewrite(at / "TEST.DT5", [&](std::string& t) { t += lines; });
                      },
                      false, note, "", nullptr, "", 0, l.warning, {}, {}, {}, nullptr, note});
  }
  // Damage inside a keyed file: refused by name, set aside by the rebuild.
  // A header whose write version forbids writing reads well and fails only
  // at the first contact.
  const std::function<void(const std::filesystem::path&)> zeroPage = ZeroLastPage;
  const std::function<void(const std::filesystem::path&)> noWrites =
      [](const std::filesystem::path& f) {
        Rewrite(f, [](std::string& bytes) { bytes[18] = char(0xFE); });
      };
  const struct {
    std::string what;
    std::function<void(const std::filesystem::path&)> damage;
    std::vector<std::string> files;
  } inside[] = {{"zeroed page in ", zeroPage, {dt1, dt2, dt3, dt4}},
                {"header's write version 0xFE in ", noWrites, {dt2, dt3, dt4}}};
  for (const auto& kind : inside)
    for (const std::string& file : kind.files) {
      const bool schedules = file == dt1, log = file == dt2;
      const auto damage = kind.damage;
      faults.push_back(
          {kind.what + file, [file, damage](const std::filesystem::path& at) { damage(at / file); },
           true, file + " is damaged.", schedules ? setAsideDt1 : log ? rebuildLog : recount,
           nullptr, log ? "the file is damaged" : "", 0,
           schedules ? "(its schedules are lost)" : log ? fresh : kept, {file},
           schedules ? std::vector<std::string>{} : std::vector<std::string>{file}, {}, nullptr});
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
      const std::string says = file + " is " + odd.is + ", not a file";
      faults.push_back({file + " as " + odd.what,
                        [file, make](const std::filesystem::path& at) {
                          std::filesystem::remove(at / file);
                          make(at / file);
                        },
                        true, says + ".", kEnd, nullptr, says, 1, says, {}, {}, {}, nullptr});
    }
  }

  auto damaged = [&](const Fault& f) {
    Restore(d, pristine);
    f.damage(d);
    return Snapshot(d);
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    const auto before = damaged(f);

    Outcome s = Bounded(d, [&] { return StartUp(d, f.refused); });
    ASSERT_NE(s.code, -2) << "the start-up did not end within " << kSeconds << " s";
    EXPECT_EQ(s.code, f.refused ? 1 : 0);
    EXPECT_EQ(s.row24, Padded(f.row24));
    EXPECT_EQ(s.row25.substr(0, f.row25.size()), f.row25);
    // The answer's field stays on the row: the question fits 80 columns.
    EXPECT_LT(TrimRight(s.row25).size(), 80u);
    auto after = Snapshot(d);
    auto expected = before;
    if (f.mendedDt5) expected["TEST.DT5"] = f.mendedDt5(before.at("TEST.DT5"));
    if (!f.refused) expected["TEST.DT0"] = after["TEST.DT0"];  // a start writes its setup
    EXPECT_EQ(Changed(after, expected), "");

    EXPECT_EQ(damaged(f), before);
    Outcome e = Bounded(d, [] { return Export({"cabrillo", "TEST"}); });
    ASSERT_NE(e.code, -2) << "the export did not end within " << kSeconds << " s";
    if (f.exportSays.empty()) {
      EXPECT_EQ(e.code, 0) << e.err;
      EXPECT_EQ(e.out, cabrillo);
    } else {
      EXPECT_EQ(e.code, 1);
      EXPECT_EQ(e.out, "");
      EXPECT_NE(e.err.find(f.exportSays), std::string::npos) << e.err;
    }
    EXPECT_EQ(Changed(Snapshot(d), before), "");

    EXPECT_EQ(damaged(f), before);
    Outcome r = Bounded(d, [] { return Rebuild({"TEST"}); });
    ASSERT_NE(r.code, -2) << "the rebuild did not end within " << kSeconds << " s";
    EXPECT_EQ(r.code, f.rebuildCode) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(f.rebuildSays), std::string::npos) << r.out << r.err;
    after = Snapshot(d);
    auto listed = [](const std::vector<std::string>& v, const std::string& name) {
      return std::find(v.begin(), v.end(), name) != v.end();
    };
    for (const auto& [name, bytes] : before) {
      if (listed(f.movedAside, name)) {
        int kept = 0;
        for (const auto& [now, was] : after)
          if (now.rfind(name + ".damaged-", 0) == 0) kept += was == bytes ? 1 : 100;
        EXPECT_EQ(kept, 1) << name << " is not kept whole under one other name";
      }
      if (!listed(f.rewritten, name) && !listed(f.movedAside, name)) {
        EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
      }
    }
    std::string setAside;
    for (const std::string& line : f.setAside) setAside += line + "\r\n";
    int setAsideFiles = 0;
    for (const auto& [name, bytes] : after) {
      if (before.count(name)) continue;
      const bool damagedCopy = name.find(".damaged-") != std::string::npos;
      const bool made = listed(f.rewritten, name);
      const bool lacking = name.rfind("TEST.DT2.not-in-DT5-", 0) == 0;
      if (lacking) {
        ++setAsideFiles;
        EXPECT_EQ(bytes, setAside);
      }
      EXPECT_TRUE(damagedCopy || made || lacking) << name << " is new";
    }
    EXPECT_EQ(setAsideFiles, f.setAside.empty() ? 0 : 1);
    if (f.rebuildCode != 0) continue;

    // What the rebuild left: a start with nothing to say, the export.
    e = Bounded(d, [] { return Export({"cabrillo", "TEST"}); });
    EXPECT_EQ(e.code, 0) << e.err;
    const std::vector<std::string> qsos = QsoLines(cabrillo);
    EXPECT_EQ(QsoLines(e.out), f.qsosAfter ? f.qsosAfter(qsos) : qsos);
    s = Bounded(d, [&] { return StartUp(d, false); });
    EXPECT_EQ(s.code, 0);
    if (f.afterRebuild.empty()) {
      EXPECT_EQ(s.row25, std::string(80, ' ')) << s.row24;
    } else {
      EXPECT_EQ(s.row24, Padded(f.afterRebuild));
    }
  }
}

// The refusals of a contest with a name as long as the name field takes:
// row 24 says it whole and row 25 leaves the answer's cell on the screen.
TEST(Refusal, FitsTheScreenWithTheLongestName) {
  TempDir dir;
  const std::filesystem::path d = dir.path();
  {
    LogHarness h;
    h.options.dataDir = d;
    h.Setup("CONTEST1");
    TypeContact(h, 'B', 0, "K1ABC", "FN31");
    h.Exit();
    ASSERT_EQ(h.Run(), 0);
  }
  const auto made = Snapshot(d);
  const std::function<void()> faults[] = {
      [&] {
        std::filesystem::copy_file(d / "CONTEST1.DT3", d / "CONTEST1.DT1",
                                   std::filesystem::copy_options::overwrite_existing);
      },
      [&] { ZeroLastPage(d / "CONTEST1.DT2"); },
      [&] {
        std::filesystem::copy_file(d / "CONTEST1.DT2", d / "CONTEST1.DT4",
                                   std::filesystem::copy_options::overwrite_existing);
      },
      [&] { std::filesystem::remove(d / "CONTEST1.DT2"); },
      [&] { DeleteRecordOf(d, "CONTEST1.DT2", "K1ABC"); },
      [&] { std::filesystem::permissions(d / "CONTEST1.DT3", std::filesystem::perms::owner_write); },
  };
  for (const auto& fault : faults) {
    Restore(d, made);
    fault();
    Outcome s = Bounded(d, [&] {
      Outcome o;
      LogHarness h;
      h.options.dataDir = d;
      h.Type(" CONTEST1\r");
      h.Then([&] {
        o.row24 = h.Row(24);
        o.row25 = h.Row(25);
      });
      h.Enter();
      o.code = h.Run();
      return o;
    });
    SCOPED_TRACE(s.row24);
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(s.row24.rfind("CONTEST1.DT", 0), 0u);
    EXPECT_EQ(TrimRight(s.row24).back(), '.');
    EXPECT_LT(TrimRight(s.row25).size(), 80u) << s.row25;
    EXPECT_NE(s.row25.find("ENTER"), std::string::npos) << s.row25;
  }
}

// A log text emptied or cut short beside an intact log, with the score
// file damaged so that only the rebuild mends it: every contact of the log
// keeps its place and gets its line, the lines there stay as they were,
// and a contact deleted or corrected in the lines that are gone does not
// come back. Over the emptied text the rebuild writes what a start writes.
TEST_F(DamagedContest, RebuildOverAShortLogTextKeepsTheIntactLog) {
  const std::filesystem::path d = dir.path();
  const std::string dt5 = pristine.at("TEST.DT5");
  ASSERT_EQ(dt5.size(), 8 * 48u);
  const struct {
    std::string what, text, says;
  } cases[] = {
      {"emptied", "", "4 lines of contacts TEST.DT2 holds added to TEST.DT5"},
      // K2XX's correction and N5ZZ's deletion were in the lines cut off.
      {"halved", dt5.substr(0, 4 * 48), "2 contacts of TEST.DT5 that TEST.DT2 no longer holds"},
  };
  auto inStepAfterStart = [&] {
    Outcome s = Bounded(d, [&] { return StartUp(d, false); });
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.row25, std::string(80, ' ')) << s.row24;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(d, pristine);
    Rewrite(d / "TEST.DT5", [&](std::string& t) { t = c.text; });
    std::filesystem::resize_file(d / "TEST.DT3", std::filesystem::file_size(d / "TEST.DT3") - 1);
    Outcome r = Bounded(d, [] { return Rebuild({"TEST"}); });
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("taken out"), std::string::npos) << r.out;
    const std::string mended = ReadFile(d / "TEST.DT5");
    EXPECT_EQ(mended.substr(0, c.text.size()), c.text);
    Outcome e = Bounded(d, [] { return Export({"cabrillo", "TEST"}); });
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(QsoLines(e.out), QsoLines(cabrillo));
    inStepAfterStart();
    if (c.text.empty()) {
      // The start over the same text, the score file whole.
      Restore(d, pristine);
      Rewrite(d / "TEST.DT5", [&](std::string& t) { t = c.text; });
      Outcome s = Bounded(d, [&] { return StartUp(d, false); });
      EXPECT_EQ(s.code, 0);
      EXPECT_EQ(s.row24, Padded("4 missing lines added to the log text file"));
      EXPECT_EQ(ReadFile(d / "TEST.DT5"), mended);
    }
  }
}

// The configuration file gone while the log is there: the start says so
// and offers the setup with the station the log's lines hold, so the
// contacts stay under their station grid; a new contest stays blank.
TEST_F(DamagedContest, AMissingConfigurationBesideALogOffersTheLogsStation) {
  const std::filesystem::path d = dir.path();
  Restore(d, pristine);
  std::filesystem::remove(d / "TEST.DT0");
  Outcome s = Bounded(d, [&] {
    Outcome o;
    LogHarness h;
    h.sim.clock.SetLocal(kJune);
    h.options.dataDir = d;
    h.Type(" TEST\r");
    TakeRows(h, o);
    h.Enter();
    h.Type("0\r");
    h.Then([&] { o.out = h.Row(25); });
    h.Enter();
    h.Then([&] { o.err = h.Row(25); });
    h.Enter();
    h.Type("W4ABC\r");
    h.Exit();
    o.code = h.Run();
    return o;
  });
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.row24, Padded("TEST.DT0 is missing; TEST.DT2 holds 4 contacts."));
  EXPECT_NE(s.row25.find("to set the contest up again from its log"), std::string::npos) << s.row25;
  EXPECT_EQ(TrimRight(s.out), "Enter station grid: FM05");
  EXPECT_EQ(TrimRight(s.err), "Enter station state: NC");
  Outcome e = Bounded(d, [] { return Export({"cabrillo", "TEST"}); });
  EXPECT_EQ(e.code, 0) << e.err;
  EXPECT_EQ(e.out, cabrillo);

  // Without a log there is nothing to say: the prompts come up blank.
  for (const auto& entry : std::filesystem::directory_iterator(d))
    std::filesystem::remove_all(entry);
  s = Bounded(d, [&] {
    Outcome o;
    LogHarness h;
    h.options.dataDir = d;
    h.Type(" TEST\r0\r");
    h.Then([&] { o.out = h.Row(25); });
    h.Type("FM05\rNC\rW4ABC\r");
    h.Exit();
    o.code = h.Run();
    return o;
  });
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(TrimRight(s.out), "Enter station grid: ____");
}

// With --wsjtx the file that keeps the contacts the log cannot take must
// take them: refused at the start, by name, when it cannot; without the
// option the same file is no concern of the start.
TEST_F(DamagedContest, ADigitalModeFileThatCannotBeWrittenIsRefusedWithWsjtx) {
  const std::filesystem::path d = dir.path();
  const std::filesystem::path file = d / "TEST.DIG.adi";
  const struct {
    std::string what;
    std::function<void()> make;
    std::string row24;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); },
       "TEST.DIG.adi is a FIFO, not a file."},
      {"a directory", [&] { std::filesystem::create_directory(file); },
       "TEST.DIG.adi is a directory, not a file."},
      {"read-only",
       [&] {
         std::ofstream(file) << "kept\r\n";
         std::filesystem::permissions(file, std::filesystem::perms::owner_read);
       },
       "TEST.DIG.adi cannot be written (permission)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool wsjtx : {true, false}) {
      Restore(d, pristine);
      c.make();
      const auto before = Snapshot(d);
      Outcome s = Bounded(d, [&] {
        Outcome o;
        std::string why;
        std::unique_ptr<UdpInbox> inbox;
        if (wsjtx) inbox = UdpInbox::Open({"127.0.0.1", 0}, MayCarryContact, why);
        if (wsjtx && !inbox) return o;
        LogHarness h;
        h.sim.clock.SetLocal(kJune);
        h.options.dataDir = d;
        h.sim.wsjtx = inbox.get();
        if (wsjtx) h.Type(" TEST\r");
        else h.Setup();
        h.Then([&] { o.row24 = h.Row(24); });
        h.Enter();
        if (!wsjtx) h.Exit();
        o.code = h.Run();
        return o;
      });
      EXPECT_EQ(s.code, wsjtx ? 1 : 0);
      if (!wsjtx) continue;
      EXPECT_EQ(s.row24, Padded(c.row24));
      EXPECT_EQ(Changed(Snapshot(d), before), "");
    }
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
      {"no log text file beside the log",
       [&] { std::filesystem::remove(d / "TEST.DT5"); },
       {"TEST"},
       1,
       "cannot read TEST.DT5"},
      {"no name", [] {}, {}, 2, "one contest name"},
      {"not a name", [] {}, {"../TEST"}, 2, "not a contest name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(d, pristine);
    c.damage();
    const auto damaged = Snapshot(d);
    Outcome r = Bounded(d, [&] { return Rebuild(c.args); });
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Changed(Snapshot(d), damaged), "");
  }
}

}  // namespace
}  // namespace kelvor::test
