// The report page's figures against the logging screen's score table and
// the figures worked out by hand; what it refuses, as the export does.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "export/report_fixture.h"
#include "screens/review/main_screen.h"
#include "support/stores.h"
#include "tools/report_figures.h"
#include "tools/report_map.h"
#include "tools/run_export.h"
#include "tools/run_report.h"

namespace kelvor::test {
namespace {

struct Ran {
  int code;
  std::string out, err;
};

Ran Report(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunReport(args, nullptr, out, err);
  return {code, out.str(), err.str()};
}

// The text of an element, tags taken out and the few entities put back.
std::string PlainText(const std::string& html) {
  std::string out;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) out += c;
  }
  for (auto [entity, c] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}}) {
    for (size_t at; (at = out.find(entity)) != std::string::npos;) out.replace(at, strlen(entity), c);
  }
  return out;
}

// The element that begins with `open`, whole.
std::string Element(const std::string& html, const std::string& open, const std::string& close) {
  const size_t a = html.find(open);
  if (a == std::string::npos) return "";
  const size_t b = html.find(close, a);
  return html.substr(a, b == std::string::npos ? std::string::npos : b + close.size() - a);
}

// The rows of the table with this id, each a list of its cells' texts.
std::vector<std::vector<std::string>> Rows(const std::string& html, const std::string& id) {
  const size_t at = html.find("id=\"" + id + "\"");
  const std::string table =
      at == std::string::npos ? "" : html.substr(html.rfind("<table", at),
                                                 html.find("</table>", at) - html.rfind("<table", at));
  std::vector<std::vector<std::string>> rows;
  for (size_t at = table.find("<tr"); at != std::string::npos; at = table.find("<tr", at + 1)) {
    const std::string row = table.substr(at, table.find("</tr>", at) - at);
    std::vector<std::string> cells;
    for (size_t c = row.find("<t", 3); c != std::string::npos; c = row.find("<t", c + 1)) {
      if (row.compare(c, 3, "<th") != 0 && row.compare(c, 3, "<td") != 0) continue;
      const size_t end = row.find("</t", c);
      cells.push_back(PlainText(row.substr(c, end - c)));
    }
    rows.push_back(cells);
  }
  return rows;
}

// The four figures of a score row as the page shows them (QSO, points,
// grids, score), keyed by the row's first cell.
std::map<std::string, std::vector<std::string>> ScoreCells(const std::string& html,
                                                           const std::string& id) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& row : Rows(html, id))
    if (row.size() == 5 && row[0] != "Band") out[row[0]] = {row.begin() + 1, row.end()};
  return out;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// Figures worked out by hand: per band (label as the page names it) QSO,
// points, grids, score; TOTAL too. Bands not listed are all zero.
struct HandTable {
  std::string key;  // a station grid, or the ALL key
  std::map<std::string, std::vector<std::string>> rows;
};

struct Case {
  FixtureContest contest;
  std::vector<HandTable> tables;
  std::string route;      // the header's station grid(s)
  std::string covered;    // the header's dates and hours
  std::string bestHour;   // the paragraph under the chart
  // band -> call, grid, from, miles, km, bearing (whole degrees)
  std::map<std::string, std::vector<std::string>> longest;
  std::map<uint8_t, int> byMode;  // mode number -> contacts
};

const std::vector<std::string> kBandNames = {"50 MHz",   "144 MHz",  "220 MHz", "432 MHz",
                                              "903 MHz",  "1296 MHz", "2304 MHz", "3456 MHz",
                                              "5760 MHz", "10 GHz",   "24 GHz",  "48 GHz",
                                              "Other"};

std::vector<Case> Cases() {
  return {
      {FixedStation(),
       {{"0000",
         {{"50 MHz", {"4", "4", "4", "16"}},   // FN31 FN20 FM19 FN42
          {"144 MHz", {"5", "5", "4", "20"}},  // FN31 EM95 FM18 FN42
          {"220 MHz", {"1", "2", "1", "2"}},
          {"432 MHz", {"2", "4", "2", "8"}},
          {"1296 MHz", {"1", "3", "1", "3"}},
          {"TOTAL", {"13", "18", "12", "216"}}}}},  // 18 x 12, not 16+20+2+8+3
       "FM19",
       "13 Jun 2026 18:05 to 13 Jun 2026 21:10 UTC: 4 hours, contacts in 3",
       "Best hour: 13 Jun 2026 19:00 UTC, 7 contacts",
       {{"432 MHz", {"K2BB", "FN20", "FM19", "126.35", "203", "56\xC2\xB0"}}},  // F4's example
       {{mode::kAm, 0}, {mode::kFm, 2}, {mode::kCw, 3}, {mode::kSsb, 8}}},
      {Rover(),
       {{"0000",
         {{"50 MHz", {"2", "2", "2", "4"}},
          {"144 MHz", {"8", "8", "8", "64"}},  // squares count anew from each grid: 2 + 2 + 4
          {"432 MHz", {"2", "4", "2", "8"}},
          {"TOTAL", {"12", "14", "12", "168"}}}},
        {"EM73",
         {{"50 MHz", {"1", "1", "1", "1"}},
          {"144 MHz", {"2", "2", "2", "4"}},
          {"432 MHz", {"1", "2", "1", "2"}},
          {"TOTAL", {"4", "5", "4", "20"}}}},
        {"EM74",
         {{"50 MHz", {"1", "1", "1", "1"}},
          {"144 MHz", {"2", "2", "2", "4"}},
          {"TOTAL", {"3", "3", "3", "9"}}}},
        {"EM84",
         {{"144 MHz", {"4", "4", "4", "16"}},
          {"432 MHz", {"1", "2", "1", "2"}},
          {"TOTAL", {"5", "6", "5", "30"}}}}},
       "EM73 \xE2\x86\x92 EM74 \xE2\x86\x92 EM84",
       "13 Jun 2026 18:00 to 14 Jun 2026 01:30 UTC: 8 hours, contacts in 3",
       "Best hour: 14 Jun 2026 01:00 UTC, 5 contacts",
       {{"144 MHz", {"W1AW", "FN42", "EM73", "980.95", "1579", "47\xC2\xB0"}},  // from EM73

        {"50 MHz", {"K4BB", "EM84", "EM74"}}},
       {{mode::kAm, 0}, {mode::kFm, 2}, {mode::kCw, 1}, {mode::kSsb, 9}}},
  };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.contest.name; }

class ReportFigures : public ::testing::TestWithParam<Case> {};

TEST_P(ReportFigures, PageAgreesWithTheScoreTableAndTheFiguresWorkedByHand) {
  const Case& c = GetParam();
  Harness h;
  Program& p = LogFixture(h, c.contest);
  Ran r;
  {
    InDirectory in(h.dir.path());
    r = Report({c.contest.name});
  }
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string& page = r.out;

  for (const HandTable& t : c.tables) {
    SCOPED_TRACE(t.key);
    const auto cells = ScoreCells(page, "score-" + t.key);
    ASSERT_EQ(cells.size(), kBandNames.size() + 1) << "every band and TOTAL, as on the screen";
    // The screen's table of the same key, after the logging counted it.
    p.switches.scoreAllView = t.key == "0000";
    if (!p.switches.scoreAllView) SetText(p.config.stationGrid, t.key);
    ShowScoreTable(p);
    for (size_t b = 0; b <= kBandNames.size(); ++b) {
      const std::string band = b < kBandNames.size() ? kBandNames[b] : "TOTAL";
      auto hand = t.rows.find(band);
      const std::vector<std::string> expected =
          hand != t.rows.end() ? hand->second : std::vector<std::string>{"0", "0", "0", "0"};
      EXPECT_EQ(cells.at(band), expected) << band << " on the page";
      EXPECT_EQ(Words(h.Text(4 + int(b), 14, 25)), expected) << band << " on the screen";
    }
  }
  // A fixed station has the one table; a rover one per grid besides.
  size_t tables = 0;
  for (size_t at = page.find("class=\"score\""); at != std::string::npos;
       at = page.find("class=\"score\"", at + 1))
    ++tables;
  EXPECT_EQ(tables, c.tables.size());

  EXPECT_NE(page.find("</dt><dd>" + c.route + "</dd>"), std::string::npos)
      << PlainText(Element(page, "<dt>Station grid", "</dd>"));
  EXPECT_NE(page.find("<dt>Covered</dt><dd>" + c.covered + "</dd>"), std::string::npos)
      << PlainText(Element(page, "<dt>Covered", "</dd>"));
  EXPECT_EQ(PlainText(Element(page, "<p id=\"best-hour\">", "</p>")), c.bestHour);

  std::map<std::string, std::vector<std::string>> longest;
  for (const auto& row : Rows(page, "longest"))
    if (row.size() == 9 && row[0] != "Band")
      longest[row[0]] = {row[1], row[2], row[3], row[4], row[5], row[6]};
  for (const auto& [band, want] : c.longest) {
    ASSERT_TRUE(longest.count(band)) << band;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(longest[band][i], want[i]) << band;
  }

  // Contacts by mode: a column for each mode of the space bar's own cycle
  // and any other the log holds, in the table's order, with the log's
  // contacts under the right one.
  std::vector<const Mode*> shown;
  for (const Mode& m : kModes)
    if (m.cycled || c.byMode.count(m.number)) shown.push_back(&m);
  const auto modes = Rows(page, "modes");
  ASSERT_GE(modes.size(), 2u);
  ASSERT_EQ(modes.front().size(), shown.size() + 1);
  for (size_t m = 0; m < shown.size(); ++m) {
    std::string name = shown[m]->screen;
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_EQ(modes.front()[m + 1], name);
    auto n = c.byMode.find(shown[m]->number);
    EXPECT_EQ(modes.back()[m + 1], std::to_string(n == c.byMode.end() ? 0 : n->second)) << name;
  }
}

// DIG has a column of its own once the log holds a digital contact, and
// none before.
TEST(Report, TheDigitalModeHasAColumnOnlyWithItsContacts) {
  for (const bool digital : {false, true}) {
    SCOPED_TRACE(digital ? "with a DIG contact" : "without");
    Harness h;
    FixtureContest contest = FixedStation();
    if (digital) contest.contacts.push_back({"FM19", 'B', "K9FT", "EN52", 61326, 1850, mode::kDig});
    LogFixture(h, contest);
    InDirectory in(h.dir.path());
    const auto modes = Rows(Report({"FIXED"}).out, "modes");
    ASSERT_GE(modes.size(), 2u);
    const bool column =
        std::find(modes.front().begin(), modes.front().end(), "DIG") != modes.front().end();
    EXPECT_EQ(column, digital);
    if (digital) {
      EXPECT_EQ(modes.back().back(), "1");  // the DIG total
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Contests, ReportFigures, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.contest.name); });

TEST(Report, ClaimedScoreIsTheOneTheCabrilloExportClaims) {
  Harness h;
  LogFixture(h, Rover());
  InDirectory in(h.dir.path());
  Ran page = Report({"rover", "--contest", "arrl-vhf-jun"});
  ASSERT_EQ(page.code, 0) << page.err;
  // Points 2 + 8 + 2 x 2 = 14; squares once per band (2 + 4 + 2) plus
  // the three grids activated: 14 x 11.
  EXPECT_NE(page.out.find("<span id=\"claimed\">154</span> for ARRL-VHF-JUN"), std::string::npos);
  // The sponsor's score leads; the screen's count is named for what it is.
  EXPECT_EQ(page.out.find("<dt>"), page.out.find("<dt>Claimed score</dt>"));
  EXPECT_NE(page.out.find("<dt>Logging screen&#39;s count (ALL view)</dt><dd><span "
                          "id=\"screen-score\">"),
            std::string::npos)
      << PlainText(Element(page.out, "<header>", "</header>"));
  std::ostringstream out, err;
  ASSERT_EQ(RunExport({"cabrillo", "ROVER", "--contest", "ARRL-VHF-JUN"}, out, err), 0)
      << err.str();
  EXPECT_NE(out.str().find("CLAIMED-SCORE: 154\r\n"), std::string::npos) << out.str();

  Ran plain = Report({"ROVER"});
  ASSERT_EQ(plain.code, 0);
  EXPECT_EQ(plain.out.find("Claimed score"), std::string::npos)
      << "without --contest there is no contest to claim for";
  EXPECT_NE(plain.out.find("count (ALL view)</dt>"), std::string::npos);

  // A fixed station's page says whose score is whose once a contest is named.
  Harness fixed;
  LogFixture(fixed, FixedStation());
  InDirectory there(fixed.dir.path());
  for (const bool named : {false, true}) {
    Ran r = Report(named ? std::vector<std::string>{"FIXED", "--contest", "ARRL-VHF-JUN"}
                         : std::vector<std::string>{"FIXED"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string term = named ? "Logging screen&#39;s score" : "Score";
    EXPECT_NE(r.out.find("<dt>" + term + "</dt><dd><span id=\"screen-score\">"), std::string::npos)
        << PlainText(Element(r.out, "<header>", "</header>"));
  }
}

// Every file of the directory with a digest of its bytes (directories
// with none).
std::map<std::string, size_t> Files(const std::filesystem::path& dir) {
  std::map<std::string, size_t> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files[e.path().filename().string()] =
        e.is_directory() ? 0 : std::hash<std::string>{}(ReadFile(e.path()));
  return files;
}

TEST(Report, ReadsWithoutChangingAnythingAndWritesTheFileWhole) {
  Harness h;
  LogFixture(h, FixedStation());
  InDirectory in(h.dir.path());
  std::filesystem::create_directory(h.dir / "out");
  const auto before = Files(h.dir.path());
  const auto target = h.dir / "out" / "fixed.html";
  {
    int fd = open(target.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "an older page, much longer than nothing", 39), 39);
    close(fd);
  }
  Ran r = Report({"FIXED", "-o", target.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "") << "the page goes to the file only";
  EXPECT_EQ(Files(h.dir.path()), before);
  const auto written = Files(h.dir / "out");
  ASSERT_EQ(written.size(), 1u) << "no temporary file is left beside it";
  EXPECT_EQ(ReadFile(target), Report({"FIXED"}).out);
}

TEST(Report, SelfContainedPageWithoutScriptOrOutsideReference) {
  Harness h;
  LogFixture(h, Rover());
  InDirectory in(h.dir.path());
  const std::string page = Report({"ROVER"}).out;
  ASSERT_FALSE(page.empty());
  std::string lower = page;
  for (char& ch : lower) ch = char(tolower(static_cast<unsigned char>(ch)));
  for (const char* never : {"<script", "javascript:", " src=", "href=", "<link", "@import", "url(http",
                            "<img", "<iframe", "<object"})
    EXPECT_EQ(lower.find(never), std::string::npos) << never;
  // The only address is the SVG namespace's name, which nothing fetches.
  for (const char* scheme : {"http://", "https://", "ftp://", "file:"})
    for (size_t at = lower.find(scheme); at != std::string::npos; at = lower.find(scheme, at + 1))
      EXPECT_EQ(lower.compare(at, 26, "http://www.w3.org/2000/svg"), 0) << lower.substr(at, 40);
  EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
  // Text in the pictures is text.
  EXPECT_NE(page.find("class=\"field\">E</text>"), std::string::npos)
      << "the map's field labels are SVG text";
  EXPECT_NE(page.find("class=\"legend\">144 MHz</text>"), std::string::npos)
      << "the chart's legend is SVG text";
}

TEST(Report, EmptyLogGivesAPageThatSaysSo) {
  Harness h;
  FixtureContest empty{"EMPTY", "W3FIX", "MD", {{"FM19", 'A', "X", "FM19", 61326, 1800, 4}}};
  Program& p = h.Make();
  p.logbook.contestName = empty.name;
  NewContestConfig(p.config);
  std::memcpy(p.config.marker, "OK", 2);
  SetText(p.config.stationGrid, "FM19");
  SetText(p.config.stationCall, "W3FIX");
  SaveConfig(p);
  OpenContestFiles(p);
  InDirectory in(h.dir.path());
  Ran r = Report({"EMPTY"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("No contacts are logged in EMPTY yet."), std::string::npos);
  EXPECT_NE(r.out.find("<dd>W3FIX</dd>"), std::string::npos);
  EXPECT_NE(r.out.find("<dd>FM19</dd>"), std::string::npos) << "the configured grid";
  EXPECT_EQ(r.out.find("<svg class=\"map\""), std::string::npos);
}

TEST(Report, BadRequestsFailWithOneLineAndWriteNothing) {
  Harness h;
  LogFixture(h, FixedStation());
  InDirectory in(h.dir.path());
  std::filesystem::create_directory(h.dir / "somewhere");
  const auto before = Files(h.dir.path());
  struct Bad {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const std::vector<Bad> bad = {
      {{}, 2, "--report takes one contest name"},
      {{"FIXED", "OTHER"}, 2, "--report takes one contest name"},
      {{"NOSUCH"}, 1, "NOSUCH: no contest of that name here (NOSUCH.DT0 is missing)"},
      {{"FIXED", "--contest", "FIELD-DAY"}, 2, "--contest must be ARRL-VHF-JAN"},
      {{"FIXED", "--colour"}, 2, "unknown report option --colour"},
      {{"FIXED", "-o"}, 2, "-o needs a value"},
      {{"FIXED", "--output="}, 2, "-o needs a file name"},
      {{"FIXED", "-o", "somewhere"}, 1, "cannot write somewhere: it is a directory"},
      {{"FIXED", "-o", "FIXED.DT2"}, 1, "FIXED.DT2 is one of the contest's own files"},
  };
  for (const Bad& b : bad) {
    Ran r = Report(b.args);
    EXPECT_EQ(r.code, b.code) << b.says;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(Files(h.dir.path()), before);
  EXPECT_TRUE(std::filesystem::is_empty(h.dir / "somewhere"));
  // A character device is written in place, as the export writes it.
  EXPECT_EQ(Report({"FIXED", "-o", "/dev/null"}).code, 0);
}

TEST(Report, SharedContestCoversEveryStationsContacts) {
  // The fixed station's contacts, half logged by one PC and half by
  // another on the same contest on the server.
  FixtureContest first = FixedStation(), second = FixedStation();
  first.contacts.resize(7);
  second.contacts.erase(second.contacts.begin(), second.contacts.begin() + 7);
  Harness one, two;
  one.OnServer();
  two.options.store = ConnectTo(one.storeUri);
  LogFixture(one, first);
  LogFixture(two, second);

  std::ostringstream out, err;
  InDirectory in(one.dir.path());  // holds no files: the page comes from the server
  ASSERT_EQ(RunReport({"FIXED"}, ConnectTo(one.storeUri), out, err), 0) << err.str();
  const auto cells = ScoreCells(out.str(), "score-0000");
  ASSERT_TRUE(cells.count("TOTAL"));
  EXPECT_EQ(cells.at("TOTAL"), (std::vector<std::string>{"13", "18", "12", "216"}));
  EXPECT_NE(out.str().find("<dt>Contacts</dt><dd>13</dd>"), std::string::npos);
}

TEST(ReportMap, AreaIsTheNarrowerWayRoundWithOneSquareAround) {
  struct Area {
    std::vector<std::string> grids;  // worked squares; the first is the station's
    int west, columns, south, rows;
  };
  const std::vector<Area> areas = {
      // One square: it and its eight neighbours.
      {{"FM19"}, 50, 3, 128, 3},
      // Across 180 degrees: RL09 (column 170) to AL91 (column 9) is 20
      // columns that way, 162 the other.
      {{"AL91", "RL09"}, 169, 22, 110, 11},
      // At the edge of the grid the area stops there.
      {{"JA00", "JS09"}, 89, 3, 0, 190},
  };
  for (const Area& a : areas) {
    kelvor::ReportFigures f;
    f.stationGrids = {a.grids.front()};
    f.anyBand.insert(a.grids.begin(), a.grids.end());
    const MapArea got = AreaOf(f);
    EXPECT_EQ(got.west, a.west) << a.grids.back();
    EXPECT_EQ(got.columns, a.columns) << a.grids.back();
    EXPECT_EQ(got.south, a.south) << a.grids.back();
    EXPECT_EQ(got.rows, a.rows) << a.grids.back();
  }
}

}  // namespace
}  // namespace kelvor::test
