// The report page as a reader's browser shows it: Debian's chromium,
// headless, opens the file and the test looks at what it loaded and
// complained of, and at the pixels of its map and chart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "contest/core/calendar.h"
#include "export/report_fixture.h"
#include "support/headless_chromium.h"
#include "tools/band_palette.h"
#include "tools/run_report.h"

namespace kelvor::test {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb Hex(const std::string& hex) {
  const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
  return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
}

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

std::string Show(const Rgb& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

Rgb PixelAt(const Pixels& p, int x, int y) {
  uint8_t r = 0, g = 0, b = 0;
  EXPECT_TRUE(p.At(x, y, r, g, b)) << x << "," << y << " outside " << p.width << "x" << p.height;
  return {r, g, b};
}

const Rgb kWhite{255, 255, 255};

// An element's place on the page and its data attributes.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  nlohmann::json data;
};

bool Place(HeadlessChromium& browser, const std::string& selector, Box& box) {
  const nlohmann::json v = browser.Evaluate(
      "(() => { const e = document.querySelector('" + selector +
      "'); if (!e) return null; const b = e.getBoundingClientRect();"
      " return {x: b.left + scrollX, y: b.top + scrollY, w: b.width, h: b.height,"
      " data: Object.assign({}, e.dataset)}; })()");
  if (!v.is_object()) return false;
  box = {v["x"], v["y"], v["w"], v["h"], v["data"]};
  return true;
}

class ReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string chromium = HeadlessChromium::Find();
    if (chromium.empty())
      GTEST_SKIP() << "chromium is not installed (Debian's package chromium; scripts/setup.sh "
                      "installs it), so the page is not opened in a browser";
    std::string why;
    ASSERT_TRUE(browser.Start(chromium, profile.path(), why)) << why;
  }

  // The contest's page written by kelvor --report, opened in the browser.
  std::string OpenPage(const FixtureContest& c) {
    Harness h;
    LogFixture(h, c);
    const std::filesystem::path file = pages.path() / (std::string(c.name) + ".html");
    {
      InDirectory in(h.dir.path());
      std::ostringstream out, err;
      EXPECT_EQ(RunReport({c.name, "-o", file.string()}, nullptr, out, err), 0) << err.str();
    }
    const std::string url = "file://" + file.string();
    std::string why;
    EXPECT_TRUE(browser.Open(url, 1200, 900, why)) << why;
    // One more round trip: whatever the page still had to say has arrived.
    EXPECT_EQ(browser.Evaluate("document.readyState"), "complete");
    return url;
  }

  TempDir profile, pages;
  HeadlessChromium browser;
};

TEST_F(ReportInBrowser, LoadsWithNoConsoleErrorAndNoRequest) {
  for (const FixtureContest& c : {FixedStation(), Rover()}) {
    browser.consoleErrors.clear();
    browser.requests.clear();
    const std::string url = OpenPage(c);
    std::string errors;
    for (const std::string& e : browser.consoleErrors) errors += "\n  " + e;
    EXPECT_TRUE(browser.consoleErrors.empty()) << c.name << ":" << errors;
    EXPECT_EQ(browser.requests, std::vector<std::string>{url})
        << c.name << ": the page asks for nothing but itself";
    // The pictures were drawn: every band's map and the chart have a size.
    Box chart, map;
    ASSERT_TRUE(Place(browser, "#rate", chart)) << c.name;
    ASSERT_TRUE(Place(browser, "#map-all", map)) << c.name;
    EXPECT_GT(chart.w * chart.h, 0);
    EXPECT_GT(map.w * map.h, 0);
  }
}

TEST_F(ReportInBrowser, MapsFillTheWorkedSquaresWhereTheyBelong) {
  OpenPage(FixedStation());
  struct Look {
    const char* map;
    const char* square;
    Rgb colour;
    const char* why;
  };
  const Rgb any = Hex(kAnyBandColour);
  const Rgb band50 = Hex(PaintOfBand(0).colour), band144 = Hex(PaintOfBand(1).colour);
  const std::vector<Look> looks = {
      {"map-all", "FN20", any, "worked on 50 and 432 MHz"},
      {"map-all", "EM95", any, "worked on 144 MHz, at the map's south-west"},
      {"map-all", "FN21", kWhite, "worked on no band"},
      {"map-all", "EM97", kWhite, "worked on no band"},
      {"map-B", "FN31", band144, "worked on 144 MHz"},
      {"map-B", "FN20", kWhite, "worked, but not on 144 MHz"},
      {"map-A", "FN20", band50, "worked on 50 MHz"},
      {"map-A", "EM95", kWhite, "worked, but not on 50 MHz"},
  };
  std::string shotOf;
  Pixels shot;
  Box frame;
  for (const Look& l : looks) {
    SCOPED_TRACE(std::string(l.map) + " " + l.square + ": " + l.why);
    if (shotOf != l.map) {
      ASSERT_TRUE(Place(browser, std::string("#") + l.map + " .squares", frame));
      std::string why;
      ASSERT_TRUE(browser.Screenshot(frame.x, frame.y, frame.w, frame.h, shot, why)) << why;
      shotOf = l.map;
    }
    // The frame holds columns x rows squares from its south-west square,
    // north up and east right.
    const std::string sw = frame.data["southWest"];
    const int columns = std::stoi(std::string(frame.data["columns"]));
    const int rows = std::stoi(std::string(frame.data["rows"]));
    const std::string sq = l.square;
    const int east = (sq[0] - sw[0]) * 10 + (sq[2] - sw[2]);
    const int north = (sq[1] - sw[1]) * 10 + (sq[3] - sw[3]);
    ASSERT_TRUE(east >= 0 && east < columns && north >= 0 && north < rows)
        << "the map of " << sw << " (" << columns << " x " << rows << ") lacks the square";
    const int x = int((east + 0.5) * shot.width / columns);
    const int y = int((rows - north - 0.5) * shot.height / rows);
    const Rgb seen = PixelAt(shot, x, y);
    EXPECT_TRUE(Near(seen, l.colour)) << "centre " << x << "," << y << " is " << Show(seen)
                                      << ", not " << Show(l.colour);
  }
}

TEST_F(ReportInBrowser, TallestBarStandsAtTheBusiestHour) {
  OpenPage(FixedStation());
  Box plot;
  ASSERT_TRUE(Place(browser, "#rate .plot", plot));
  const int64_t first = std::stoll(std::string(plot.data["firstHour"]));
  const int hours = std::stoi(std::string(plot.data["hours"]));
  // 18:05 to 21:10 on 13 June 2026: four clock hours from 18:00.
  EXPECT_EQ(first, int64_t(DateToDay(61326)) * 24 + 18);
  ASSERT_EQ(hours, 4);
  Pixels shot;
  std::string why;
  ASSERT_TRUE(browser.Screenshot(plot.x, plot.y, plot.w, plot.h, shot, why)) << why;

  // The highest pixel of a band's colour in every hour's column.
  std::vector<Rgb> bands;
  for (int b = 0; b < kBandCount; ++b)
    if (!PaintOfBand(b).hatched) bands.push_back(Hex(PaintOfBand(b).colour));
  std::vector<int> top(size_t(hours), shot.height);
  for (int x = 0; x < shot.width; ++x)
    for (int y = 0; y < shot.height; ++y) {
      const Rgb seen = PixelAt(shot, x, y);
      bool band = false;
      for (const Rgb& c : bands) band = band || Near(seen, c);
      if (!band) continue;
      const int hour = std::min(hours - 1, x * hours / shot.width);
      top[size_t(hour)] = std::min(top[size_t(hour)], y);
      break;
    }
  // 4, 7, none and 2 contacts: 19:00 is the busiest, 20:00 has no bar.
  EXPECT_LT(top[1], top[0]) << "19:00 stands above 18:00";
  EXPECT_LT(top[1], top[3]) << "19:00 stands above 21:00";
  EXPECT_EQ(top[2], shot.height) << "no bar at 20:00, when nothing was logged";
  EXPECT_LT(top[0], top[3]) << "18:00 (4) stands above 21:00 (2)";
  // The heights follow the counts.
  EXPECT_NEAR(double(shot.height - top[0]) / (shot.height - top[1]), 4.0 / 7, 0.03);
}

}  // namespace
}  // namespace kelvor::test
