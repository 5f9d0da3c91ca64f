// The export as the sponsors' log checkers read it: the rover category,
// the contest period, the two CQ weekends, the header's limits, and the
// contacts ADIF files under a contest.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "export/export_fixture.h"

namespace kelvor::test {
namespace {

// K2QAR/R: two contacts on 50 and 144 MHz from FN31, then Alt-F2 to FN30
// and two on 432 and 1296 MHz, on the August UHF weekend of 2024. The
// contest counts the last two: 3 + 6 = 9 points, FN31 on each band = 2
// squares; a rover adds FN30, the one grid they were made from: 9 * 3 =
// 27, a fixed station 9 * 2 = 18.
std::vector<QsoRecord> UhfRover() {
  return {Qso("FN31", "CT", 'A', 3, "W1AW", "FN31", 80324, 1830),
          Qso("FN31", "CT", 'B', 3, "W1AW", "FN31", 80324, 1845),
          Qso("FN30", "CT", 'D', 3, "W1AW", "FN31", 80324, 2000),
          Qso("FN30", "CT", 'E', 3, "K1TEO", "FN31", 80324, 2015)};
}
// The calls an ADIF file files under each CONTEST_ID.
std::map<std::string, std::set<std::string>> FiledCalls(const std::string& adif) {
  std::map<std::string, std::set<std::string>> filed;
  for (const auto& rec : ParseAdif(adif).records)
    if (rec.count("CONTEST_ID")) filed[rec.at("CONTEST_ID")].insert(rec.at("CALL"));
  return filed;
}

std::vector<QsoRecord> FromFn30Only() {
  std::vector<QsoRecord> q = UhfRover();
  return {q[2], q[3]};
}

TEST_F(ExportTest, TheContestsFilesTellARover) {
  struct Case {
    const char* what;
    std::vector<QsoRecord> qsos;
    const char* configGrid;
    const char* call;
    std::vector<std::string> args;
    const char* station;
    const char* score;
    const char* callWarning;  // a piece of the warning about /R; "" for none
  };
  const std::vector<Case> cases = {
      {"changed grid, signs /R", UhfRover(), "FN30", "K2QAR/R", {}, "ROVER", "27", ""},
      {"changed grid, the call lacks /R",
       UhfRover(),
       "FN30",
       "K2QAR",
       {},
       "ROVER",
       "27",
       "lacks /R; give --call K2QAR/R, or --category-station FIXED"},
      {"only the configuration moved on",
       FromFn30Only(),
       "FN31",
       "K2QAR",
       {},
       "ROVER",
       "27",
       "station grids FN30 and FN31"},
      {"one grid, signs /R", FromFn30Only(), "FN30", "K2QAR/R", {}, "ROVER", "27", ""},
      {"one grid, a fixed station", FromFn30Only(), "FN30", "K2QAR", {}, "FIXED", "18", ""},
      {"--category-station says fixed",
       UhfRover(),
       "FN30",
       "K2QAR",
       {"--category-station", "fixed"},
       "FIXED",
       "18",
       ""},
      {"--category-station says rover",
       FromFn30Only(),
       "FN30",
       "K2QAR",
       {"--category-station", "rover-limited"},
       "ROVER-LIMITED",
       "27",
       "CATEGORY-STATION is ROVER-LIMITED but the call K2QAR lacks /R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(e.path());
    MakeContest("UHF", c.qsos, c.configGrid, "CT", c.call, DateToDay(80124));
    std::vector<std::string> args = {"cabrillo",     "UHF",     "--contest",
                                     "ARRL-UHF-AUG", "--power", "LOW"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = Export(args);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    auto tags = Tags(lines);
    EXPECT_EQ(tags["CATEGORY-STATION"], c.station);
    EXPECT_EQ(tags["CLAIMED-SCORE"], c.score);
    EXPECT_EQ(QsoLines(lines).size(), 2u);
    if (*c.callWarning)
      EXPECT_NE(r.err.find(c.callWarning), std::string::npos) << r.err;
    else
      EXPECT_EQ(r.err.find("/R"), std::string::npos) << r.err;
  }
}

// The January weekend of 2025: 1900 UTC Saturday the 18th to 0359 UTC
// Monday the 20th. Four contacts inside it: 50 FN31 1, 144 FN32 1, 432
// FN31 2, 1296 FN20 4 = 8 points * 4 squares = 32. Five outside (Friday,
// Saturday afternoon, Monday 0400) would make it 20 points * 8 squares =
// 160 if they counted.
std::vector<QsoRecord> JanuaryLog() {
  return {
      Qso("FN31", "CT", 'B', 3, "K1AA", "FN32", 11725, 2200),
      Qso("FN31", "CT", 'A', 4, "K1BB", "FN41", 11825, 1700),
      Qso("FN31", "CT", 'D', 4, "K1CC", "FN42", 11825, 1830),
      Qso("FN31", "CT", '9', 3, "K1DD", "FN43", 11825, 1859),
      Qso("FN31", "CT", 'A', 4, "W1AA", "FN31", 11825, 1900),
      Qso("FN31", "CT", 'B', 4, "W1BB", "FN32", 11825, 2330),
      Qso("FN31", "CT", 'D', 3, "W1CC", "FN31", 11925, 1200),
      Qso("FN31", "CT", 'E', 3, "W1DD", "FN20", 12025, 359),
      Qso("FN31", "CT", 'E', 3, "K1EE", "FN44", 12025, 400),
  };
}

TEST_F(ExportTest, ContactsOutsideTheContestPeriodAreWrittenButNotScored) {
  MakeContest("JAN", JanuaryLog(), "FN31", "CT", "W1XYZ", DateToDay(11525));
  Result r = Export({"cabrillo", "JAN", "--power", "LOW"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  auto tags = Tags(lines);
  EXPECT_EQ(tags["CONTEST"], "ARRL-VHF-JAN");
  EXPECT_EQ(tags["CLAIMED-SCORE"], "32");
  EXPECT_EQ(QsoLines(lines).size(), 9u);  // the sponsor decides about the rest
  EXPECT_EQ(r.err,
            "kelvor: warning: 5 contacts fall outside the ARRL-VHF-JAN period, 1900 UTC Saturday "
            "2025-01-18 to 0359 UTC Monday 2025-01-20: written, but left out of CLAIMED-SCORE\n");

  // ADIF files only the four under the contest.
  r = Export({"adif", "JAN"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(FiledCalls(r.out), (std::map<std::string, std::set<std::string>>{
                                   {"ARRL-VHF-JAN", {"W1AA", "W1BB", "W1CC", "W1DD"}}}));

  // A log on no contest weekend at all scores nothing, and says so.
  MakeContest("TUESDAY",
              {Qso("FN31", "CT", 'A', 4, "W1AA", "FN31", 12125, 1900),
               Qso("FN31", "CT", 'B', 4, "W1BB", "FN32", 12125, 2000)},
              "FN31", "CT", "W1XYZ", DateToDay(11525));
  r = Export({"cabrillo", "TUESDAY", "--power", "LOW"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Tags(Lines(r.out))["CLAIMED-SCORE"], "0");
  EXPECT_EQ(QsoLines(Lines(r.out)).size(), 2u);
  EXPECT_NE(r.err.find("no contact falls within the ARRL-VHF-JAN period of any weekend (1900 UTC "
                       "Saturday to 0359 UTC Monday): 2 contacts written"),
            std::string::npos)
      << r.err;
}

// CQ's July contest: one weekend of every mode, 1800 UTC Saturday to 2100
// UTC Sunday, only 50 and 144 MHz. A contact outside the period is
// written and left out of the score with the warning the ARRL contests
// give.
TEST_F(ExportTest, TheCqWeekendCountsEveryModeWithinItsPeriod) {
  MakeContest("CQ",
              {Qso("EM15", "OK", 'A', 3, "K5AA", "EM25", 71826, 1759),   // before the start
               Qso("EM15", "OK", 'A', 4, "K5BB", "EM26", 71826, 1800),   // 50: 1 point
               Qso("EM15", "OK", 'B', 2, "K5CC", "EM25", 71926, 2059),   // 144: 2 points
               Qso("EM15", "OK", 'B', 3, "K5DD", "EM35", 71926, 2100),   // after the end
               Qso("EM15", "OK", 'D', 4, "K5EE", "EM25", 71926, 1000),   // 432: not a CQ band
               Qso("EM15", "OK", 'B', 5, "K5FF", "EM36", 71926, 1000)},  // DIG: 2 points
              "EM15", "OK", "K5XYZ", DateToDay(70126));
  Result r = Export({"cabrillo", "CQ", "--contest", "CQ-VHF", "--power", "QRP"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto tags = Tags(Lines(r.out));
  EXPECT_EQ(tags["CONTEST"], "CQ-VHF");
  EXPECT_EQ(tags["CLAIMED-SCORE"], "15");  // 5 points * 3 squares (50: EM26; 144: EM25, EM36)
  EXPECT_EQ(QsoLines(Lines(r.out)).size(), 5u);
  const std::vector<std::string> warnings = {
      "1 contact on 432 MHz is left out of the Cabrillo file: CQ-VHF does not score that band",
      "2 contacts fall outside the CQ-VHF period, 1800 UTC Saturday 2026-07-18 to 2059 UTC "
      "Sunday 2026-07-19: written, but left out of CLAIMED-SCORE"};
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), ptrdiff_t(warnings.size())) << r.err;
  for (const std::string& w : warnings)
    EXPECT_NE(r.err.find(w), std::string::npos) << w << " not in " << r.err;

  r = Export({"adif", "CQ", "--contest", "CQ-VHF"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(FiledCalls(r.out),
            (std::map<std::string, std::set<std::string>>{{"CQ-VHF", {"K5BB", "K5CC", "K5FF"}}}));
}

// Header values within what a Cabrillo header line holds, in ASCII.
TEST_F(ExportTest, HeaderValuesKeepTheCabrilloLimits) {
  MakeContest("JUNE", {Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1900)});
  std::string operators;
  for (char c = 'A'; c <= 'N'; ++c)
    operators += std::string(operators.empty() ? "" : " ") + "AA1AA" + c;
  const std::string name(75, 'N');  // exactly what a line takes
  Result r = Export({"cabrillo", "JUNE", "--operators", operators, "--name", name, "--email",
                     "w4abc+vhf@mail.example.org", "--category-operator", "MULTI-OP",
                     "--category-transmitter", "two", "--power", "HIGH"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> operatorLines;
  std::map<std::string, std::string> tags;
  for (const std::string& l : Lines(r.out)) {
    for (unsigned char c : l) EXPECT_TRUE(c >= ' ' && c <= '~') << l;
    if (l.rfind("OPERATORS: ", 0) == 0)
      operatorLines.push_back(l.substr(11));
    else if (l.rfind("QSO:", 0) != 0 && l.find(": ") != std::string::npos)
      tags[l.substr(0, l.find(": "))] = l.substr(l.find(": ") + 2);
  }
  // 14 calls of 6 characters are 97: two lines, every call whole.
  ASSERT_EQ(operatorLines.size(), 2u);
  std::string joined;
  for (const std::string& l : operatorLines) {
    EXPECT_LE(l.size(), 75u) << l;
    EXPECT_NE(l.front(), ' ');
    EXPECT_NE(l.back(), ' ');
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, operators);
  EXPECT_EQ(tags["NAME"], name);
  EXPECT_EQ(tags["EMAIL"], "w4abc+vhf@mail.example.org");
  EXPECT_EQ(tags["CATEGORY-OPERATOR"], "MULTI-OP");
  EXPECT_EQ(tags["CATEGORY-TRANSMITTER"], "TWO");
}

// CONTEST_ID stands on the contacts the contest counts, and a state the
// Cabrillo export cannot take is no MY_STATE either.
TEST_F(ExportTest, AdifFilesUnderTheContestOnlyWhatItCounts) {
  MakeContest("UHF", UhfRover(), "FN30", "CT", "K2QAR/R", DateToDay(80124));
  Result r = Export({"adif", "UHF", "--contest", "ARRL-UHF-AUG"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::map<std::string, std::string> idByBand;
  for (const auto& rec : ParseAdif(r.out).records)
    idByBand[rec.at("BAND")] = rec.count("CONTEST_ID") ? rec.at("CONTEST_ID") : "";
  EXPECT_EQ(idByBand,
            (std::map<std::string, std::string>{
                {"6m", ""}, {"2m", ""}, {"70cm", "ARRL-UHF-AUG"}, {"23cm", "ARRL-UHF-AUG"}}));

  // "KN" of the first setups is no postal code.
  MakeContest("KN",
              {Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1900),
               Qso("FM06", "KN", 'B', 3, "K2BB", "FN31", 60891, 2000)},
              "FM06", "KN");
  r = Export({"adif", "KN"});
  ASSERT_EQ(r.code, 0) << r.err;
  Adif a = ParseAdif(r.out);
  ASSERT_EQ(a.records.size(), 2u);
  EXPECT_EQ(a.records[0]["MY_STATE"], "NC");
  EXPECT_EQ(a.records[1].count("MY_STATE"), 0u);
  EXPECT_NE(r.err.find("the station state KN is no US state or Canadian province; MY_STATE is "
                       "left out"),
            std::string::npos)
      << r.err;
  MakeContest("KNONLY", {Qso("FM06", "KN", 'B', 3, "K2BB", "FN31", 60891, 2000)}, "FM06", "KN");
  r = Export({"cabrillo", "KNONLY"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("the station state KN is no US state or Canadian province"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kelvor::test
