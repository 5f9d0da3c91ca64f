// What the export tests share: contests made record by record, the
// export run as `kelvor --export` runs it, and readers of its files.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/storage/record_manager.h"
#include "contest/core/calendar.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/records.h"
#include "support/harness.h"
#include "tools/run_export.h"

namespace kelvor::test {

inline QsoRecord Qso(const std::string& stationGrid, const std::string& state, char band, int mode,
              const std::string& call, const std::string& grid, int32_t mmddyy, int16_t hhmm) {
  QsoRecord q{};
  SetText(q.stationGrid, stationGrid);
  SetText(q.stationState, state);
  q.band = band;
  q.mode = uint8_t(mode);
  SetText(q.call, call);
  SetText(q.grid, grid);
  q.date = DateToDay(mmddyy);
  q.time = hhmm;
  return q;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

// Cabrillo header tags (a tag given twice fails the test).
inline std::map<std::string, std::string> Tags(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> tags;
  for (const std::string& l : lines) {
    size_t colon = l.find(':');
    if (colon == std::string::npos || l.rfind("QSO:", 0) == 0) continue;
    std::string value = colon + 2 <= l.size() ? l.substr(colon + 2) : "";
    EXPECT_TRUE(tags.emplace(l.substr(0, colon), value).second) << "twice: " << l;
  }
  return tags;
}

inline std::vector<std::string> QsoLines(const std::vector<std::string>& lines) {
  std::vector<std::string> q;
  for (const std::string& l : lines)
    if (l.rfind("QSO:", 0) == 0) q.push_back(l);
  return q;
}

// The fields of a QSO line by the columns the log checkers read.
struct CabrilloQso {
  std::string band, mode, date, time, ownCall, ownGrid, call, grid;
};
inline CabrilloQso Columns(const std::string& l) {
  auto col = [&](size_t from, size_t to) {
    std::string s = from <= l.size() ? l.substr(from - 1, to - from + 1) : "";
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  // Separators stand where the columns say.
  for (size_t c : {11, 14, 25, 30, 44, 51, 65})
    if (c <= l.size()) {
      EXPECT_EQ(l[c - 1], ' ') << "column " << c << " of " << l;
    }
  EXPECT_EQ(l.substr(0, 5), "QSO: ");
  return {col(6, 10),  col(12, 13), col(15, 24), col(26, 29),
          col(31, 43), col(45, 50), col(52, 64), col(66, 71)};
}

// ADIF records as name -> value, checking every length against the bytes.
struct Adif {
  std::map<std::string, std::string> header;
  std::vector<std::map<std::string, std::string>> records;
};
inline Adif ParseAdif(const std::string& text) {
  Adif a;
  EXPECT_NE(text.substr(0, 1), "<") << "the header must not start with <";
  std::map<std::string, std::string> fields;
  bool inHeader = true;
  size_t i = text.find('<');
  while (i != std::string::npos) {
    size_t close = text.find('>', i);
    std::string tag = text.substr(i + 1, close - i - 1);
    for (char& c : tag) c = char(toupper(c));
    size_t next = close + 1;
    if (tag == "EOH" || tag == "EOR") {
      EXPECT_EQ(inHeader, tag == "EOH");
      if (tag == "EOR") {
        // What a strict reader needs of every record.
        auto has = [&](const char* f) { return fields.count(f) && !fields.at(f).empty(); };
        for (const char* f : {"CALL", "QSO_DATE", "TIME_ON", "MODE"})
          EXPECT_TRUE(has(f)) << f << " missing in record " << a.records.size();
        EXPECT_TRUE(has("BAND") || has("FREQ"))
            << "neither BAND nor FREQ in record " << a.records.size();
      }
      if (tag == "EOH") a.header = fields;
      else a.records.push_back(fields);
      fields.clear();
      inHeader = false;
    } else {
      size_t colon = tag.find(':');
      size_t length = std::stoul(tag.substr(colon + 1));
      std::string value = text.substr(next, length);
      EXPECT_TRUE(fields.emplace(tag.substr(0, colon), value).second) << tag;
      next += length;
      // What follows the data up to the next tag is only white space.
      size_t after = text.find('<', next);
      std::string gap = text.substr(next, after == std::string::npos ? std::string::npos
                                                                      : after - next);
      EXPECT_EQ(gap.find_first_not_of(" \r\n"), std::string::npos) << tag << " length wrong";
    }
    i = text.find('<', next);
  }
  EXPECT_TRUE(fields.empty()) << "a record without <EOR>";
  return a;
}

struct Result {
  int code;
  std::string out, err;
};

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    cwd_ = buf;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(cwd_.c_str()), 0); }

  // name.DT0 as a completed setup leaves it, and name.DT2 with the contacts.
  void MakeContest(const std::string& name, const std::vector<QsoRecord>& qsos,
                   const std::string& grid = "FM05", const std::string& state = "NC",
                   const std::string& call = "W4ABC", int32_t setupDay = DateToDay(60891)) {
    ContestConfig c;
    std::memset(&c, ' ', sizeof c);
    std::memcpy(c.marker, "OK", 2);
    c.utcOffset = 5;
    SetText(c.stationGrid, grid);
    SetText(c.stationState, state);
    SetText(c.stationCall, call);
    c.utcDate = setupDay;
    c.utcTime = 1200;
    c.cwSpeed = 1520;
    c.createdDayA = c.createdDayB = setupDay;
    std::string block(kConfigFileRecord, ' ');
    std::memcpy(block.data(), &c, sizeof c);
    WriteBytes(name + ".DT0", block);

    RecordManager rm(dir.path());
    std::string layout = LogFileSpec();
    PositionInfo pos;
    int16_t st = -1, length = int16_t(layout.size());
    std::string key = name + ".DT2";
    key.push_back('\0');
    rm.BtrieveCall(op::kCreate, st, pos, {reinterpret_cast<uint8_t*>(layout.data()), layout.size()},
                   length, key, 0);
    ASSERT_EQ(st, 0);
    KeyedFile<QsoRecord> log;
    rm.BtrieveCall(op::kOpen, st, log.position, log.Buffer(), length, key, 0);
    ASSERT_EQ(st, 0);
    for (const QsoRecord& q : qsos) {
      log.record = q;
      length = sizeof q;
      rm.BtrieveCall(op::kInsert, st, log.position, log.Buffer(), length, key, 0);
      ASSERT_EQ(st, 0) << GetText(q.call);
    }
    rm.BtrieveCall(op::kClose, st, log.position, log.Buffer(), length, key, 0);
  }

  void WriteBytes(const std::string& file, const std::string& bytes) {
    int fd = open((dir / file).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
  }

  Result Export(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunExport(args, out, err);
    return {code, out.str(), err.str()};
  }

  // Every file of the directory with its bytes.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }

  TempDir dir;
  std::string cwd_;
};

}  // namespace kelvor::test
