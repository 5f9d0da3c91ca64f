// The report page of a contest scored by distance: km per band with the
// band's score and ODX, and the ODX marked on the maps.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "export/region1_fixture.h"
#include "tools/run_report.h"

namespace kelvor::test {
namespace {

// The tests run the report tool on a contest scored by distance and examine the HTML it returns as
// plain text, without a browser. The inherited MakeRegion1 has to write the contest's files before
// Page is called with the same name. Table figures are then read through Rows, and map markers by
// a pattern applied to one map's SVG.
class DistanceReport : public Region1Test {
 protected:
  std::string Page(const std::string& name) {
    std::ostringstream out, err;
    EXPECT_EQ(RunReport({name}, nullptr, out, err), 0) << err.str();
    return out.str();
  }
};

// The rows of the table with this id: each row's cell texts joined by "|".
std::vector<std::string> Rows(const std::string& html, const std::string& id) {
  // The search covers the text from the id to the next closing table tag. A missing id fails the
  // test and gives no rows.
  const size_t at = html.find("id=\"" + id + "\"");
  EXPECT_NE(at, std::string::npos) << id;
  if (at == std::string::npos) return {};
  const std::string table = html.substr(at, html.find("</table>", at) - at);
  std::vector<std::string> rows;
  // The lazy groups stop at the first closing tag. A dot matches no line break, so a row has to
  // stand on one line to be found.
  const std::regex row("<tr[^>]*>(.*?)</tr>"), cell("<t[hd][^>]*>(.*?)</t[hd]>");
  for (auto r = std::sregex_iterator(table.begin(), table.end(), row); r != std::sregex_iterator();
       ++r) {
    // A named copy, because the cell iterators point into it for the whole inner loop.
    const std::string cells = (*r)[1];
    std::string line;
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell);
         c != std::sregex_iterator(); ++c)
      line += (line.empty() ? "" : "|") + (*c)[1].str();
    rows.push_back(line);
  }
  return rows;
}

TEST_F(DistanceReport, KmPerBandTheBandsScoreAndOdx) {
  // Points are the kilometres plus one per contact: 122 + 87 = 209 km makes 211 on 144 MHz, where
  // the duplicate adds nothing. Each band's points are multiplied by its factor before summing, so
  // the second case gives 211 + 2 * 362 + 3 * 354 = 1,997.
  struct Case {
    const char* rules;
    std::vector<std::string> rows;
    const char* score;
  } cases[] = {
      {"IARU-R1",
       {"Band|QSO|km|Pnts|&times;|Score|ODX|Locator|km",
        "144 MHz|2|209|211|1|211|OK1KKW|JN79ES|122", "432 MHz|2|360|362|1|362|DF0MU|JO62QM|238",
        "1296 MHz|1|353|354|1|354|OK2A|JN89WX|353", "TOTAL|5|922|||927|||"},
       "927"},
      {"R1-BANDS",
       {"Band|QSO|km|Pnts|&times;|Score|ODX|Locator|km",
        "144 MHz|2|209|211|1|211|OK1KKW|JN79ES|122", "432 MHz|2|360|362|2|724|DF0MU|JO62QM|238",
        "1296 MHz|1|353|354|3|1,062|OK2A|JN89WX|353", "TOTAL|5|922|||1,997|||"},
       "1,997"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "REP" + std::to_string(++n);
    MakeRegion1(name, c.rules);
    const std::string page = Page(name);
    EXPECT_EQ(Rows(page, "distance-score"), c.rows) << c.rules;
    EXPECT_NE(page.find("<span id=\"screen-score\">" + std::string(c.score) + "</span>"),
              std::string::npos)
        << c.rules;
    EXPECT_EQ(page.find("id=\"score-0000\""), std::string::npos)
        << "no grid-square table where contacts score by distance";
  }
}

TEST_F(DistanceReport, TheOdxIsMarkedOnTheMaps) {
  MakeRegion1("MAPS");
  const std::string page = Page("MAPS");
  // Each map marks the longest contact it covers: 122 km beats 87 on 144 MHz, 238 beats 122 on 432
  // MHz, and 353 leads over all bands.
  struct Case {
    const char *map, *locator, *title;
  } cases[] = {
      {"map-all", "JN89WX", "ODX OK2A JN89WX 353 km"},
      {"map-B", "JN79ES", "ODX OK1KKW JN79ES 122 km"},
      {"map-D", "JO62QM", "ODX DF0MU JO62QM 238 km"},
  };
  for (const Case& c : cases) {
    const size_t at = page.find("id=\"" + std::string(c.map) + "\"");
    ASSERT_NE(at, std::string::npos) << c.map;
    // Cutting at the closing tag keeps another map's marker from satisfying the check. The match
    // results point into this string, so it must outlive them.
    const std::string svg = page.substr(at, page.find("</svg>", at) - at);
    const std::regex odx(
        "<polygon class=\"odx\" data-locator=\"([A-Z0-9]+)\"[^>]*><title>([^<]*)<");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, odx)) << c.map;
    EXPECT_EQ(m[1].str(), c.locator) << c.map;
    EXPECT_EQ(m[2].str(), c.title) << c.map;
  }
}

}  // namespace
}  // namespace kelvor::test
