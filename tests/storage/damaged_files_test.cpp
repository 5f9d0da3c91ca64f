// Keyed files that are not ours or are damaged: a status, never a crash,
// never a silent success, and never a byte of the file changed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "base/storage/record_store.h"
#include "base/storage/sqlite_store.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A log file of ours with enough contacts for several pages.
std::string GoodLogFile(const TempDir& dir) {
  {
    RecordManager rm(dir.path());
    EXPECT_EQ(CreateFile(rm, "GOOD.DT2", LogFileSpec()), 0);
    KeyedFile<QsoRecord> f;
    EXPECT_EQ(OpenFile(rm, f, "GOOD.DT2"), 0);
    for (int i = 0; i < 400; ++i) {
      f.record = Qso("FM05", 'B', "FN31", "K" + std::to_string(i));
      EXPECT_EQ(Call(rm, op::kInsert, f), 0);
    }
  }
  std::string bytes = ReadFile(dir / "GOOD.DT2");
  std::filesystem::remove(dir / "GOOD.DT2");
  return bytes;
}

std::string ForeignDatabase(const TempDir& dir) {
  auto path = dir / "other.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE records(id INTEGER PRIMARY KEY, data BLOB, k0 BLOB, k1 BLOB);"
               "INSERT INTO records VALUES(1, x'00', x'00', x'00');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = ReadFile(path);
  std::filesystem::remove(path);
  return bytes;
}

// Everything a program might do with the file, first to last; the
// statuses that came back.
std::vector<int16_t> UseFile(const TempDir& dir) {
  RecordManager rm(dir.path());
  KeyedFile<QsoRecord> f;
  std::vector<int16_t> statuses{OpenFile(rm, f, "TEST.DT2")};
  if (statuses.back() != 0) return statuses;
  for (int16_t key : {0, 1}) {
    int16_t st = Call(rm, op::kGetFirst, f, key);
    while (st == 0) st = Call(rm, op::kGetNext, f);
    statuses.push_back(st);
  }
  std::string k = Key0(Qso("FM05", 'B', "FN31", "K5"));
  statuses.push_back(Call(rm, op::kGetEqual, f, k));
  f.record = Qso("FM05", 'B', "FN31", "NEW");
  statuses.push_back(Call(rm, op::kInsert, f));
  return statuses;
}

TEST(DamagedFiles, AreReportedAndLeftAsTheyWere) {
  TempDir dir;
  const std::string good = GoodLogFile(dir);
  ASSERT_GT(good.size(), 8192u);
  std::string garbagePages = good;
  for (size_t i = 4096; i < garbagePages.size(); ++i) garbagePages[i] = char(i * 7 + 3);
  std::string badHeader = good;
  badHeader.replace(0, 16, "NOT A DATABASE!!");

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage", std::string(5000, '\xA5')},
      {"empty file", ""},
      {"renamed text file",
       "FM05 NC B 3 FN31 W1AW       12/01/91 14:05 ADD\r\n"
       "FM05 NC B 3 FN42 K1ABC      12/01/91 14:06 ADD\r\n"},
      {"another program's database", ForeignDatabase(dir)},
      {"truncated", good.substr(0, good.size() / 2)},
      {"pages overwritten", garbagePages},
      {"header overwritten", badHeader},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "TEST.DT2", c.bytes);
    std::vector<int16_t> statuses = UseFile(dir);
    bool reported = false;
    for (int16_t st : statuses) {
      EXPECT_TRUE(st == 0 || st == status::kIoError || st == status::kEndOfFile ||
                  st == status::kKeyNotFound)
          << c.what << " gave " << st;
      reported = reported || st == status::kIoError;
    }
    EXPECT_TRUE(reported) << c.what;
    EXPECT_EQ(ReadFile(dir / "TEST.DT2"), c.bytes) << c.what;
    // Nothing was made beside it either.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
    EXPECT_EQ(entries, 1) << c.what;
  }

  // The same bytes undamaged are a good file.
  WriteBytes(dir / "TEST.DT2", good);
  EXPECT_EQ(UseFile(dir), (std::vector<int16_t>{0, status::kEndOfFile, status::kEndOfFile, 0, 0}));
}

// The whole-file check a start-up runs: damage that a single read may
// never reach, and a file of the family in another's place.
TEST(DamagedFiles, VerifyReadsTheWholeFileAndKnowsItsLayout) {
  TempDir dir;
  const std::string good = GoodLogFile(dir);
  const size_t page = 4096, pages = good.size() / page;
  ASSERT_GE(pages, 6u);
  auto zeroed = [&](size_t n) {
    std::string bytes = good;
    std::fill(bytes.begin() + long(n * page), bytes.begin() + long((n + 1) * page), '\0');
    return bytes;
  };
  auto verify = [&](const std::string& spec) {
    RecordManager rm(dir.path());
    KeyedFile<QsoRecord> f;
    int16_t st = OpenFile(rm, f, "TEST.DT2");
    if (st != 0) return st;
    std::string layout = spec, key;
    int16_t length = int16_t(layout.size());
    rm.BtrieveCall(op::kVerify, st, f.position,
                   {reinterpret_cast<uint8_t*>(layout.data()), layout.size()}, length, key, 0);
    return st;
  };
  struct Case {
    std::string what, bytes, spec;
    int16_t status;
  };
  std::vector<Case> cases = {
      {"good, as a log file", good, LogFileSpec(), 0},
      {"good, any layout", good, "", 0},
      {"a log file where the score file should be", good, ScoreFileSpec(), status::kIoError},
      {"a log file where the schedule file should be", good, ScheduleFileSpec(), status::kIoError},
  };
  for (size_t n = 1; n < pages; ++n)
    cases.push_back(
        {"page " + std::to_string(n) + " zeroed", zeroed(n), LogFileSpec(), status::kIoError});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir / "TEST.DT2", c.bytes);
    EXPECT_EQ(verify(c.spec), c.status);
    EXPECT_EQ(ReadFile(dir / "TEST.DT2"), c.bytes);
    // Walking every key finds the same damage, for stores without a check
    // of their own.
    std::unique_ptr<RecordStore> store;
    if (c.spec == LogFileSpec() && c.status != 0 &&
        sqlite_store::Open(dir / "TEST.DT2", store) == 0) {
      EXPECT_EQ(ReadEveryKey(*store), status::kIoError);
    }
  }
}

TEST(DamagedFiles, ADirectoryInPlaceOfTheFileIsNotOurs) {
  TempDir dir;
  std::filesystem::create_directory(dir / "TEST.DT2");
  RecordManager rm(dir.path());
  KeyedFile<QsoRecord> f;
  EXPECT_EQ(OpenFile(rm, f, "TEST.DT2"), status::kIoError);
  EXPECT_EQ(CreateFile(rm, "TEST.DT2", LogFileSpec()), status::kFileExists);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "TEST.DT2"));
}

}  // namespace
}  // namespace kelvor::test
