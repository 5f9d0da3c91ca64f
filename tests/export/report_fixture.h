// Two small contests logged through the contest-log service, as the
// logging screen logs them: a fixed station in FM19 and a rover that
// drove EM73, EM74, EM84. Their figures are worked out by hand below.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/logging_script.h"
#include "contest/core/calendar.h"
#include "contest/core/config_file.h"
#include "contest/core/contest_files.h"
#include "contest/core/modes.h"
#include "contest/logbook/logbook.h"
#include "support/harness.h"

namespace kelvor::test {

struct FixtureContact {
  const char* stationGrid;
  char band;
  const char* call;
  const char* grid;
  int32_t mmddyy;
  int16_t hhmm;
  uint8_t mode;
};

struct FixtureContest {
  const char* name;
  const char* call;
  const char* state;
  std::vector<FixtureContact> contacts;
};

inline FixtureContest FixedStation() {
  using namespace mode;
  return {"FIXED",
          "W3FIX",
          "MD",
          {
              {"FM19", 'A', "K1AA", "FN31", 61326, 1805, kSsb},
              {"FM19", 'A', "K2BB", "FN20", 61326, 1812, kSsb},
              {"FM19", 'A', "K3CC", "FM19", 61326, 1830, kCw},
              {"FM19", 'B', "K1AA", "FN31", 61326, 1840, kSsb},
              {"FM19", 'B', "W4DD", "EM95", 61326, 1902, kFm},
              {"FM19", 'B', "N3EE", "FM18", 61326, 1905, kSsb},
              {"FM19", 'B', "N3FF", "FM18", 61326, 1910, kCw},  // same square
              {"FM19", 'C', "N3EE", "FM18", 61326, 1915, kFm},
              {"FM19", 'D', "N3EE", "FM18", 61326, 1920, kSsb},
              {"FM19", 'D', "K2BB", "FN20", 61326, 1930, kSsb},
              {"FM19", 'E', "N3EE", "FM18", 61326, 1950, kCw},
              // nothing at 20:00
              {"FM19", 'B', "W1GG", "FN42", 61326, 2105, kSsb},
              {"FM19", 'A', "W1GG", "FN42", 61326, 2110, kSsb},
          }};
}

inline FixtureContest Rover() {
  using namespace mode;
  return {"ROVER",
          "K3ROV",
          "GA",
          {
              {"EM73", 'B', "W1AW", "FN42", 61326, 1800, kSsb},
              {"EM73", 'B', "K4AA", "EM73", 61326, 1810, kFm},
              {"EM73", 'A', "K4AA", "EM73", 61326, 1815, kSsb},
              {"EM73", 'D', "K4AA", "EM73", 61326, 1820, kSsb},
              {"EM74", 'B', "K4AA", "EM73", 61326, 2000, kSsb},  // anew from EM74
              {"EM74", 'B', "K4BB", "EM84", 61326, 2005, kSsb},
              {"EM74", 'A', "K4BB", "EM84", 61326, 2010, kCw},
              {"EM84", 'B', "K4AA", "EM73", 61426, 105, kSsb},
              {"EM84", 'B', "K4BB", "EM84", 61426, 110, kSsb},
              {"EM84", 'B', "K4CC", "EM74", 61426, 115, kFm},
              {"EM84", 'D', "K4BB", "EM84", 61426, 120, kSsb},
              {"EM84", 'B', "W1AW", "FN42", 61426, 130, kSsb},
          }};
}

// The contest's files in the harness's directory, every contact logged by
// the contest-log service; the program stays open for the screen's score
// table.
inline Program& LogFixture(Harness& h, const FixtureContest& c) {
  Program& p = h.Make();
  p.logbook.contestName = c.name;
  NewContestConfig(p.config);
  std::memcpy(p.config.marker, "OK", 2);
  SetText(p.config.stationGrid, c.contacts.front().stationGrid);
  SetText(p.config.stationState, c.state);
  SetText(p.config.stationCall, c.call);
  p.config.createdDayA = p.config.createdDayB = DateToDay(c.contacts.front().mmddyy);
  SaveConfig(p);
  OpenContestFiles(p);
  for (const FixtureContact& f : c.contacts) {
    const QsoRecord q = MakeQso(f.stationGrid, f.band, f.grid, f.call, DateToDay(f.mmddyy),
                                f.hhmm, f.mode, c.state);
    EXPECT_EQ(LogContact(p.logbook, q).outcome, LogOutcome::kLogged) << f.call << " " << f.band;
  }
  return p;
}

// Runs a test's tools in the contest's directory, as `kelvor` runs them.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) old_ = buf;
    EXPECT_EQ(chdir(dir.c_str()), 0);
  }
  ~InDirectory() { EXPECT_EQ(chdir(old_.c_str()), 0); }

 private:
  std::string old_;
};

}  // namespace kelvor::test
