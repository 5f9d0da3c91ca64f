// A contest with its keyed files open and the logging screen's frame drawn,
// for running one routine of the log review against scripted keys and
// records put straight into the files.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "contest/core/contest_file_specs.h"
#include "contest/core/program.h"
#include "contest/core/records.h"
#include "contest/core/wrappers.h"
#include "screens/review/main_screen.h"
#include "screens/ui/colour.h"
#include "screens/ui/key_bar.h"
#include "storage/storage_support.h"
#include "support/harness.h"

namespace kelvor::test {

// 12/01/91, the simulated platform's first day.
constexpr int32_t kDay = 33572;

class ReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = &h.Make();
    LoadColourScheme(*p, ColourScheme::kDefault);
    p->logbook.contestName = "TEST";
    SetText(p->config.stationState, "NC");
    SetText(p->config.stationCall, "W4ABC");
    Station("FM05");
    constexpr int16_t kCreate = storeflag::kCreateIfMissing;
    ASSERT_EQ(p->files.logFile.Open(*p, "TEST", "DT2", LogFileSpec(), kCreate), 0);
    ASSERT_EQ(p->files.scoreFile.Open(*p, "TEST", "DT3", ScoreFileSpec(), kCreate), 0);
    ASSERT_EQ(p->files.gridFile.Open(*p, "TEST", "DT4", GridFileSpec(), kCreate), 0);
    DrawMainScreen(*p);
    ShowKeyBar(*p, bar::kLogging);
  }

  // The operator's station grid, and the map corner the start-up gives it.
  void Station(const std::string& grid) {
    SetText(p->config.stationGrid, grid);
    p->map.mapCorner = grid.substr(0, 2) + "00";
  }

  void Log(const QsoRecord& q) {
    KeyedFile<QsoRecord> f;  // the program's own block stays where it is
    f.position = p->files.logFile.Position();
    f.record = q;
    ASSERT_EQ(Call(p->files.records, op::kInsert, f), 0) << Key0(q);
  }

  // counters: band index -> {qsos, grids}.
  void Score(const std::string& key, const std::map<int, std::pair<int, int>>& counters) {
    KeyedFile<ScoreRecord> f;
    f.position = p->files.scoreFile.Position();
    SetText(f.record.key, key);
    for (auto [band, c] : counters) f.record.counters[band] = {int16_t(c.first), int16_t(c.second)};
    ASSERT_EQ(Call(p->files.records, op::kInsert, f), 0) << key;
  }

  // squares: square number (10 x longitude digit + latitude digit) -> mask.
  void Worked(const std::string& station, const std::string& field,
              const std::map<int, int>& squares) {
    KeyedFile<WorkedGridRecord> f;
    f.position = p->files.gridFile.Position();
    SetText(f.record.stationGrid, station);
    SetText(f.record.field, field);
    for (auto [square, mask] : squares) f.record.bandMasks[square] = int16_t(mask);
    ASSERT_EQ(Call(p->files.records, op::kInsert, f), 0) << station << field;
  }

  // Runs a routine until it returns; a script that runs out fails the test.
  template <class Routine>
  void Run(Routine routine) {
    try {
      routine(*p);
    } catch (const sim::ScriptExhausted& e) {
      ADD_FAILURE() << "the key script ran out: " << e.what() << "\n" << Screen();
    }
    EXPECT_TRUE(h.sim.keyboard.Done()) << "keys left over\n" << Screen();
  }

  void Ext(uint8_t scanCode) { h.Key(Key::Ext(scanCode)); }

  std::string Screen() const {
    std::string s;
    for (int r = 1; r <= 25; ++r) s += h.Row(r) + "\n";
    return s;
  }

  // The characters of the upper-right panel, rows 3..17.
  std::string Panel() const {
    std::string s;
    for (int r = 3; r <= 17; ++r) s += h.Text(r, 42, 38);
    return s;
  }

  Harness h;
  Program* p = nullptr;

  // The screens' block of a file no longer on an open file, as when the
  // file went away.
  template <class R>
  static void LoseFile(ReadOnlyFile<R>& f) {
    PositionInfo gone = f.Position();
    gone.handle = 999;
    f.Restore(gone, f.Record());
  }
};

// What a list in the panel shows on rows 4..15: for each line the text of
// columns col..col+width-1 without trailing blanks, "END" for the end
// marker, and "GAP" if anything follows a blank line or the marker.
inline std::string ListShown(const Harness& h, int col, int width, const std::string& marker) {
  std::string s;
  bool ended = false;
  for (int row = 4; row <= 15; ++row) {
    std::string line = h.Text(row, 43, 37);
    bool blank = line == std::string(37, ' ');
    if (ended) {
      if (!blank) return s + " GAP";
      continue;
    }
    if (blank) {
      ended = true;
      continue;
    }
    if (!s.empty()) s += ' ';
    if (line.compare(0, marker.size(), marker) == 0 &&
        line.substr(marker.size()) == std::string(37 - marker.size(), ' ')) {
      s += "END";
      ended = true;
    } else {
      s += TrimRight(h.Text(row, col, width));
    }
  }
  return s;
}

// "first ... last" as two-digit numbers.
inline std::string Range(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) {
    if (!s.empty()) s += ' ';
    s += char('0' + i / 10);
    s += char('0' + i % 10);
  }
  return s;
}

// Two-digit number n appended to text.
inline std::string Numbered(const std::string& text, int n) {
  return text + char('0' + n / 10) + char('0' + n % 10);
}

// Colour attributes of the default scheme.
constexpr uint8_t kLabel = 0x12;      // element 1: green on blue
constexpr uint8_t kValue = 0x1A;      // element 2: light green on blue
constexpr uint8_t kHighlight = 0xA1;  // element -2

}  // namespace kelvor::test
