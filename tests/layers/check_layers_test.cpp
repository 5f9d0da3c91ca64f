// The floor check of the test command, run on small trees beside this
// one's own floor list: a downward include passes, an upward or sideways
// one fails and is named; so does a write of the log outside the
// contest-log service.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/run_command.h"

namespace kelvor::test {
namespace {

struct CheckResult {
  int status;
  std::string output;
};

// A file planted in a tree of its own, and what the check must say of it.
struct Planted {
  const char* file;
  const char* text;
  const char* reported;
};

class CheckLayers : public ::testing::Test {
 protected:
  CheckLayers() {
    std::filesystem::copy_file(std::filesystem::path(KELVOR_SOURCE_DIR) / "ARCHITECTURE.md",
                               dir / "ARCHITECTURE.md");
  }
  void Source(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir / ("src/" + path)).parent_path());
    std::ofstream(dir / ("src/" + path)) << text;
  }
  CheckResult Check() {
    std::string command = std::string(KELVOR_SOURCE_DIR) + "/scripts/check-layers.sh '" +
                          dir.path().string() + "' 2>&1";
    CheckResult r{-1, {}};
    r.status = RunCommand(command, r.output);
    return r;
  }
  // Each planted file in a tree of its own beside `ground` (a file of the
  // tree that passes): the check fails and says what is wrong where.
  void ExpectEachFails(const std::vector<Planted>& cases, const std::string& groundFile,
                       const std::string& groundText) {
    for (const Planted& c : cases) {
      SCOPED_TRACE(c.file);
      std::filesystem::remove_all(dir / "src");
      Source(groundFile, groundText);
      Source(c.file, c.text);
      CheckResult r = Check();
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.output.find(c.reported), std::string::npos) << r.output;
    }
  }
  TempDir dir;
};

TEST_F(CheckLayers, DownwardIncludesPass) {
  Source("main.cpp", "#include \"app/startup.h\"\n#include \"tools/run_export.h\"\n");
  Source("screens/ui/a.cpp",
         "#include \"screens/ui/a.h\"\n#include \"contest/core/program.h\"\n#include <string>\n");
  Source("screens/schedules/s.cpp",
         "#include \"screens/review/grid_map.h\"\n#include \"screens/morse/morse.h\"\n");
  Source("base/platform/real/r.cpp",
         "#include \"base/platform/devices.h\"\n#include \"local.h\"\n");
  Source("base/geo/course.cpp", "#include \"base/text/number_format.h\"\n");
  CheckResult r = Check();
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(CheckLayers, UpwardSidewaysAndUnknownIncludesFailNamingFileAndInclude) {
  ExpectEachFails({
      {"screens/ui/idle_tick.cpp",
       "#include \"contest/core/program.h\"\n#include \"screens/schedules/schedules.h\"\n",
       "screens/ui/idle_tick.cpp:2: includes \"screens/schedules/schedules.h\""},
      {"screens/review/map.h", "#include \"screens/morse/morse.h\"\n",
       "screens/review/map.h:1: includes \"screens/morse/morse.h\": screens/review (floor 6) may "
       "not include screens/morse"},
      {"base/storage/s.cpp", "  #  include \"contest/core/records.h\"\n",
       "base/storage/s.cpp:1: includes \"contest/core/records.h\""},
      {"base/geo/grid.h", "#include \"extra/x.h\"\n",
       "base/geo/grid.h:1: includes \"extra/x.h\": extra is on no floor"},
      // A folder is a whole path part: contest/corex is not contest/core.
      {"contest/logbook/l.cpp", "#include \"contest/corex/x.h\"\n",
       "contest/logbook/l.cpp:1: includes \"contest/corex/x.h\": contest/corex is on no floor"},
      {"screens/gadgets/g.cpp", "#include \"contest/core/program.h\"\n",
       "screens/gadgets/g.cpp: the folder screens/gadgets is on no floor"},
  }, "contest/core/program.h", "#include \"base/storage/record_manager.h\"\n");
}

// One writer of the log: the write wrappers, the write operations and the
// log text's appends stay in the contest-log service (and the stores and
// the wrappers themselves); elsewhere only the schedule file is written.
TEST_F(CheckLayers, TheLogbookTheStoresAndTheScheduleFileMayWrite) {
  Source("contest/logbook/log_steps.cpp",
         "  return KeyOp(book.records, book.files.log, op::kReplace, length, key, 0);\n"
         "  return AppendLogText(book, line);\n  book.text.WriteLine(text);\n");
  Source("base/storage/pg_backend.cpp",
         "int16_t PgBackend::AppendLine(const std::string& c, const std::string& l) {\n"
         "  case op::kInsert:\n");
  Source("contest/core/wrappers.cpp", "  return CallWithoutKey(records, file, op::kDelete, n, k);\n");
  Source("screens/schedules/schedule_form.cpp",
         "  const int16_t status = KeyOp(p.files.records, p.files.scheduleFile, op::kInsert, "
         "length, key, 0);\n"
         "      DeleteRecord(p_.files.records, p_.files.scheduleFile, length, 0);\n");
  Source("tools/contest_log.cpp",
         "  records.BtrieveCall(op::kGetNext, st, pos, buffer, length, key, 0);\n"
         "  // a KeyOp(p.files.records, log, op::kInsert) here would fail the check\n");
  Source("app/backup.cpp", "  if (!p.files.backupText.WriteLine(line)) return false;\n");
  CheckResult r = Check();
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(CheckLayers, AWriteOfTheLogElsewhereFailsNamingFileAndLine) {
  ExpectEachFails(
      {
          {"screens/review/fix.cpp",
           "#include \"contest/core/wrappers.h\"\n// fixes the highlighted contact\n"
           "  st = KeyOp(p.files.records, mine, op::kUpdate, length, key, 0);\n",
           "screens/review/fix.cpp:3: writes a keyed file other than the schedule file"},
          {"app/undo.cpp", "  DeleteRecord(p.files.records, p.logbook.files.log, length, 0);\n",
           "app/undo.cpp:1: writes a keyed file other than the schedule file"},
          {"tools/copy_scores.cpp",
           "  local.BtrieveCall(op::kGetNext, st, from, buffer, length, key, 0);\n"
           "  server.BtrieveCall(op::kInsert, st, to, buffer, length, key, 0);\n",
           "tools/copy_scores.cpp:2: names a write operation off the schedule file"},
          // The wrappers' own file is let off, no other file beside it.
          {"contest/core/wrappers_more.cpp", "  return Call(records, file, op::kReplace, n, k);\n",
           "contest/core/wrappers_more.cpp:1: names a write operation"},
          {"app/note.cpp", "void Note(Program& p) {\n  st = AppendLogText(p.logbook, line);\n}\n",
           "app/note.cpp:2: writes the log text"},
          {"tools/lines.cpp", "  st = server->AppendLine(name, line);\n",
           "tools/lines.cpp:1: writes the log text"},
          {"screens/ui/jot.cpp", "  p.logbook.text.WriteLine(line);\n",
           "screens/ui/jot.cpp:1: writes the log text"},
      },
      "contest/logbook/log_steps.cpp", "  return KeyOp(book.records, f, op::kInsert, n, k, 0);\n");
}

TEST_F(CheckLayers, ATreeWithoutAFloorListFails) {
  std::ofstream(dir / "ARCHITECTURE.md") << "# How it is built\n\nNo floors here.\n";
  Source("screens/ui/a.cpp", "#include \"contest/core/program.h\"\n");
  CheckResult r = Check();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("no floors listed"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace kelvor::test
