/*
 * Builds the whole report as one HTML string. ReportPage works out the figures and, for a contest
 * scored by distance, the distances, then joins the pieces the section functions return. The
 * figures point into the log, so the log must stay unchanged until the page is done. Some helpers,
 * such as Fact and ScoreRow, take text that is already HTML and leave the escaping to their
 * callers. An empty log gets the header and one sentence, because the sections read a first
 * contact and a best hour.
 */
#include "tools/report_page.h"

#include <cstdio>

#include "base/text/number_format.h"
#include "contest/core/band_plan.h"
#include "contest/core/score_rule.h"
#include "tools/band_palette.h"
#include "tools/log_distances.h"
#include "tools/report_chart.h"
#include "tools/report_figures.h"
#include "tools/report_map.h"
#include "tools/report_svg.h"
#include "tools/report_team.h"

namespace kelvor {

namespace {

// Also styles the insides of the SVG drawings: the class names here must match those written by
// the chart and map code. SVG fills shapes black by default, so without the fill:none rules the
// route, the rings and the line paths would turn into black areas. The print rules keep tables and
// figures whole across pages and ask the browser to print the fills, which it may otherwise drop.
constexpr const char* kStyle =
    "body{font-family:'DejaVu Sans',Arial,Helvetica,sans-serif;color:#1a1a1a;background:#fff;"
    "margin:24px;max-width:1000px}"
    "h1{font-size:1.6em;margin:0 0 .3em}"
    "h2{font-size:1.15em;border-bottom:1px solid #999;padding-bottom:2px;margin-top:1.6em}"
    "dl.facts{display:grid;grid-template-columns:max-content auto;gap:2px 14px;margin:0}"
    "dl.facts dt{font-weight:bold}dl.facts dd{margin:0}"
    "table{border-collapse:collapse;margin:.4em 1.4em .8em 0;display:inline-table;"
    "vertical-align:top}"
    "th,td{padding:2px 8px;border-bottom:1px solid #ddd}"
    "td{text-align:right;font-variant-numeric:tabular-nums}"
    "thead th{border-bottom:1.5px solid #555;text-align:right}"
    "thead th:first-child,tbody th,tfoot th{text-align:left}"
    "td.text{text-align:left}tr.none{color:#8a8a8a}"
    "tfoot th,tfoot td{font-weight:bold;border-top:1.5px solid #555}"
    "caption{text-align:left;font-weight:bold;padding-bottom:2px}"
    "figure{display:inline-block;margin:0 14px 14px 0;vertical-align:top}"
    "figcaption{font-size:.9em;margin-bottom:2px}"
    "svg.defs{position:absolute;width:0;height:0}"
    "svg text{font-family:inherit;font-size:10px;fill:#222}"
    "svg .field{font-weight:bold;font-size:11px}svg .digit{fill:#666;font-size:9px}"
    ".squares{fill:#fff}.squareline{stroke:#c8c8c8;stroke-width:.6;fill:none}"
    ".fieldline{stroke:#555;stroke-width:1.2;fill:none}"
    ".route-casing{fill:none;stroke:#fff;stroke-width:4;stroke-linejoin:round}"
    ".route{fill:none;stroke:#000;stroke-width:2;stroke-linejoin:round;stroke-dasharray:5 3}"
    ".station-casing{fill:none;stroke:#fff;stroke-width:4}"
    ".station{fill:none;stroke:#000;stroke-width:2}"
    "svg .stop{font-weight:bold;paint-order:stroke;stroke:#fff;stroke-width:3px}"
    ".plot{fill:#fff;stroke:#888;stroke-width:.8}.gridline{stroke:#e2e2e2;stroke-width:.8}"
    ".tick{stroke:#555}.swatch{stroke:#444;stroke-width:.5}svg .best{font-weight:bold}"
    "p.empty{font-size:1.1em}footer{margin-top:2em;font-size:.85em;color:#555}"
    "@media print{body{margin:0;max-width:none}section,figure,table{break-inside:avoid}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}}";

std::string Cell(int64_t v, bool commas = false) { return "<td>" + IntText(v, commas) + "</td>"; }

// head goes in as it is, so a caller with text from the log must escape it first. The four cells
// follow the column order of the heading in ScoreTable.
std::string ScoreRow(const std::string& head, const ScoreFigures& s) {
  return "<th>" + head + "</th>" + Cell(s.qsos) + Cell(s.points, true) + Cell(s.grids) +
         Cell(s.score, true);
}

// The score table of one key as the logging screen shows it.
std::string ScoreTable(const ReportFigures& f, const std::string& key, const std::string& caption) {
  // Goes through CountersOf, so a key with nothing counted gives a table of zeros, not an error.
  const ScoreSheet sheet = ScoreOf(CountersOf(f, key), kDefaultPoints);
  std::string out = "<table class=\"score\" id=\"score-" + Escaped(key) + "\"><caption>" +
                    Escaped(caption) +
                    "</caption><thead><tr><th>Band</th><th>QSO</th><th>Pnts</th><th>Grids</th>"
                    "<th>Score</th></tr></thead><tbody>";
  for (int b = 0; b < kBandCount; ++b) {
    const ScoreFigures& s = sheet.bands[size_t(b)];
    // Unlike the other tables, this one keeps a row for bands without contacts and only greys it
    // by the class none, so the tables of a rover's grids line up band by band.
    out += std::string("<tr data-band=\"") + kBands[b].code + "\"" +
           (s.qsos == 0 ? " class=\"none\"" : "") + ">" + ScoreRow(BandName(b), s) + "</tr>";
  }
  return out + "</tbody><tfoot><tr>" + ScoreRow("TOTAL", sheet.total) + "</tr></tfoot></table>";
}

// The table's screen text can end in padding spaces, which are cut off here.
std::string ModeName(const Mode& m) {
  std::string s = m.screen;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Contacts by band and mode: a column for each mode of the space bar's
// own cycle, and for any other mode the log holds contacts of (DIG, from a
// digital-mode program).
std::string ModeTable(const ReportFigures& f) {
  // Totals are needed before the heading is written, since they decide which of the uncycled modes
  // get a column.
  std::array<int64_t, std::size(kModes)> totals{};
  for (size_t m = 0; m < std::size(kModes); ++m)
    for (int b = 0; b < kBandCount; ++b) totals[m] += f.byMode[m][size_t(b)];
  std::vector<size_t> shown;
  for (size_t m = 0; m < std::size(kModes); ++m)
    if (kModes[m].cycled || totals[m] > 0) shown.push_back(m);
  std::string out = "<table class=\"modes\" id=\"modes\"><caption>Contacts by mode</caption>"
                    "<thead><tr><th>Band</th>";
  for (size_t m : shown) out += "<th>" + Escaped(ModeName(kModes[m])) + "</th>";
  out += "</tr></thead><tbody>";
  const BandCounters all = CountersOf(f, kAllKey);
  for (int b = 0; b < kBandCount; ++b) {
    // Whether a band has a row is decided by the ALL counters, the same test the maps and the
    // chart's legend use.
    if (all[size_t(b)].qsos == 0) continue;
    out += std::string("<tr data-band=\"") + kBands[b].code + "\"><th>" + BandName(b) + "</th>";
    // Heading, rows and footer all walk the same shown list, which keeps the columns aligned.
    for (size_t m : shown) out += Cell(f.byMode[m][size_t(b)]);
    out += "</tr>";
  }
  out += "</tbody><tfoot><tr><th>TOTAL</th>";
  for (size_t m : shown) out += Cell(totals[m]);
  return out + "</tr></tfoot></table>";
}

// A contact's square, or its full locator where the log knows it.
const std::string& LocatorOf(const std::string& full, const std::string& square) {
  // Returns a reference to one of its arguments, so neither may be a temporary if the result is
  // kept beyond the statement.
  return full.empty() ? square : full;
}

std::string LongestTable(const ReportFigures& f) {
  // The frequency has a column only where a contact listed has one.
  bool frequencies = false;
  // Looks through all bands first, because the heading and each row must agree on whether the
  // column exists; a row without a frequency then gets an empty cell.
  for (const LongestContact& l : f.longest)
    frequencies = frequencies || (l.qso && l.qso->details.hz > 0);
  std::string out =
      "<table class=\"longest\" id=\"longest\"><thead><tr><th>Band</th><th>Call</th>"
      "<th>Grid</th><th>From</th><th>Miles</th><th>km</th><th>Bearing</th><th>Mode</th>"
      "<th>UTC</th>" +
      std::string(frequencies ? "<th>MHz</th>" : "") + "</tr></thead><tbody>";
  for (int b = 0; b < kBandCount; ++b) {
    const LongestContact& l = f.longest[size_t(b)];
    // No contact on this band had valid grids at both ends, so there is nothing to list.
    if (!l.qso) continue;
    const ExportQso& q = *l.qso;
    char miles[32], km[32], bearing[32], when[16];
    std::snprintf(miles, sizeof miles, "%.2f", double(l.course.miles));
    // Worked from the unrounded miles, not from the text above: 62.14 miles give 100 km.
    std::snprintf(km, sizeof km, "%.0f", double(l.course.miles) * 1.609344);
    // The two bytes are the degree sign in UTF-8, the charset the page declares.
    std::snprintf(bearing, sizeof bearing, "%d\xC2\xB0", WholeDegrees(l.course.bearing));
    std::snprintf(when, sizeof when, "%02d:%02d", q.hour, q.minute);
    out += std::string("<tr data-band=\"") + kBands[b].code + "\"><th>" + BandName(b) +
           "</th><td class=\"text\">" + Escaped(q.call) + "</td><td class=\"text\">" +
           Escaped(LocatorOf(q.details.locator, q.grid)) + "</td><td class=\"text\">" +
           Escaped(LocatorOf(q.details.ownLocator, q.stationGrid)) + "</td><td>" + miles +
           "</td><td>" + km + "</td><td>" + bearing + "</td><td class=\"text\">" +
           Escaped(ModeName(*q.mode)) + "</td><td class=\"text\">" + Escaped(DayText(q.day)) + " " +
           when + "</td>" +
           (frequencies ? "<td>" + (q.details.hz > 0 ? ExactMegahertz(q.details.hz) : "") + "</td>"
                        : "") +
           "</tr>";
  }
  return out + "</tbody></table>";
}

// Escapes the term but not html, which may hold tags such as the claimed score's span; callers
// escape the log's text themselves.
std::string Fact(const std::string& term, const std::string& html) {
  return "<dt>" + Escaped(term) + "</dt><dd>" + html + "</dd>";
}

std::string Header(const ContestLog& log, const ReportFigures& f,
                   const std::optional<ReportClaim>& claimed, const LogDistances* scored) {
  std::string out = "<header><h1>" + Escaped(log.name) + "</h1><dl class=\"facts\">";
  // With a contest named, its sponsor's score is the one that counts.
  if (claimed)
    out += Fact("Claimed score", "<span id=\"claimed\">" + IntText(claimed->score, true) +
                                     "</span> for " + Escaped(claimed->contest));
  out += Fact("Station", Escaped(log.stationCall));
  std::string grids;
  // Without contacts there is no route, and the contest's own station grid stands in. The route
  // repeats a grid that was returned to, while the label below goes by the number of different
  // grids.
  for (const std::string& g : f.route.empty() ? std::vector<std::string>{log.stationGrid} : f.route)
    grids += (grids.empty() ? "" : " \xE2\x86\x92 ") + Escaped(g);
  out += Fact(f.stationGrids.size() > 1 ? "Station grids" : "Station grid", grids);
  // Needed before the front and back calls: contacts and hours are both empty or both filled, as
  // each contact is counted in an hour.
  if (!log.qsos.empty()) {
    const ExportQso &a = log.qsos.front(), &z = log.qsos.back();
    char from[8], to[8];
    std::snprintf(from, sizeof from, "%02d:%02d", a.hour, a.minute);
    std::snprintf(to, sizeof to, "%02d:%02d", z.hour, z.minute);
    // Both end hours count: from 14:50 to 19:05 is 6 hours, though the time between is shorter.
    // The number after "contacts in" is only of hours that have a contact, so it can be smaller.
    const int64_t hours = f.hours.back().hour - f.hours.front().hour + 1;
    out += Fact("Covered", Escaped(DayText(a.day)) + " " + from + " to " + Escaped(DayText(z.day)) +
                               " " + to + " UTC: " + std::to_string(hours) +
                               (hours == 1 ? " hour" : " hours") + ", contacts in " +
                               std::to_string(f.hours.size()));
    out += Fact("Contacts", IntText(int64_t(log.qsos.size()), true));
  }
  // The logging screen's own count, named for what it is where it is no
  // sponsor's: a rover's ALL view adds up each station grid's squares.
  const ScoreSheet all = ScoreOf(CountersOf(f, kAllKey), kDefaultPoints);
  // The same span id holds either score, so whoever reads the page by id finds one number under
  // the distance rules and the counting rule alike.
  const std::string screen = "<span id=\"screen-score\">" +
                             IntText(scored ? scored->sheet.score : all.total.score, true) +
                             "</span>";
  // Distance scoring is tested first, so a rover under such rules gets the rules' score and not
  // the note on the ALL view.
  if (scored)
    out += Fact("Score", screen + " by " + Escaped((log.rules ? *log.rules : DefaultRules()).name));
  else if (f.stationGrids.size() > 1)
    out += Fact("Logging screen's count (ALL view)",
                screen +
                    ": the squares of each station grid counted apart, no multiplier for "
                    "the grids operated from; no sponsor scores a rover so");
  else
    out += Fact(claimed ? "Logging screen's score" : "Score", screen);
  return out + "</dl></header>";
}

// Under distance rules: per band the contacts, km, points, the band's
// score by the rules' multiplier and its ODX.
std::string DistanceTable(const ContestLog& log, const LogDistances& d) {
  // ReportPage comes here only with log.rules set; the default serves a caller that has distances
  // without rules.
  const LoggingRules& rules = log.rules ? *log.rules : DefaultRules();
  std::string out =
      "<table class=\"score\" id=\"distance-score\"><caption>" + Escaped(rules.name) +
      "</caption><thead><tr><th>Band</th><th>QSO</th><th>km</th><th>Pnts</th><th>&times;</th>"
      "<th>Score</th><th>ODX</th><th>Locator</th><th>km</th></tr></thead><tbody>";
  for (int b = 0; b < kBandCount; ++b) {
    const BandDistances& s = d.sheet.bands[size_t(b)];
    // Bands without contacts are left out here, where ScoreTable greys them.
    if (s.contacts == 0) continue;
    out += std::string("<tr data-band=\"") + kBands[b].code + "\"><th>" + BandName(b) + "</th>" +
           Cell(s.contacts) + Cell(s.km, true) + Cell(s.points, true) +
           Cell(rules.bandMultiplier[size_t(b)]) + Cell(s.score, true) + "<td class=\"text\">" +
           Escaped(s.odxCall) + "</td><td class=\"text\">" + Escaped(s.odxLocator) + "</td>" +
           Cell(s.odxKm, true) + "</tr>";
  }
  // The empty cells stand under columns that have no total here, points, multiplier and the three
  // for the ODX; they keep the footer at the nine columns of the heading.
  return out + "</tbody><tfoot><tr><th>TOTAL</th>" + Cell(d.sheet.contacts) +
         Cell(d.sheet.km, true) + "<td></td><td></td>" + Cell(d.sheet.score, true) +
         "<td></td><td></td><td></td></tr></tfoot></table>";
}

// The longest of the bands' ODX.
const BandDistances* LongestOf(const DistanceSheet& s) {
  // An odxKm below 0 means the band has no ODX, while 0 km is a valid one. The first band wins a
  // tie. The result points into s and is null when no band has one.
  const BandDistances* best = nullptr;
  for (const BandDistances& b : s.bands)
    if (b.odxKm >= 0 && (!best || b.odxKm > best->odxKm)) best = &b;
  return best;
}

void MarkOdx(MapStyle& style, const BandDistances* b) {
  // Leaves both texts empty, which MapSvg takes as no mark to draw.
  if (!b || b->odxKm < 0) return;
  style.odxLocator = b->odxLocator;
  style.odxTitle =
      "ODX " + b->odxCall + " " + b->odxLocator + " " + std::to_string(b->odxKm) + " km";
}

std::string Maps(const ReportFigures& f, const LogDistances* d) {
  // One area for all the maps, so that a square stands in the same place on each and the bands can
  // be compared by eye.
  const MapArea area = AreaOf(f);
  if (area.columns == 0) return "<p>No contact has a grid square to show.</p>";
  auto figure = [&](const std::string& caption, const std::set<std::string>& squares,
                    const MapStyle& style) {
    // Counts different squares, not contacts: the sets hold each square once, from whichever
    // station grid it was worked.
    const size_t n = squares.size();
    return "<figure><figcaption>" + Escaped(caption) + ": " + std::to_string(n) +
           (n == 1 ? " square" : " squares") + "</figcaption>" + MapSvg(area, squares, f, style) +
           "</figure>";
  };
  // The values go by the order of fields in MapStyle: id, fill, greatest width, greatest square,
  // ODX locator and title. Swapping two fields of one type there would still compile and mix them
  // up here.
  MapStyle all{"map-all", kAnyBandColour, 960, 40, "", ""};
  if (d) MarkOdx(all, LongestOf(d->sheet));
  std::string out = figure("All bands", f.anyBand, all);
  for (int b = 0; b < kBandCount; ++b)
    if (CountersOf(f, kAllKey)[size_t(b)].qsos > 0) {
      // Small maps to stand side by side: 310 pixels leave 276 for squares, so up to 12 columns
      // get the full 22 pixels, and beyond 23 columns the squares fall under the 12 that MapSvg's
      // digits need.
      MapStyle style{std::string("map-") + kBands[b].code, BandFill(b), 310, 22, "", ""};
      if (d) MarkOdx(style, &d->sheet.bands[size_t(b)]);
      out += figure(BandName(b), f.squares[size_t(b)], style);
    }
  return out;
}

}  // namespace

std::string ReportPage(const ContestLog& log, const std::optional<ReportClaim>& claimed) {
  const ReportFigures f = FigureReport(log);
  // Rules alone are not enough: a contest whose rules do not score by distance keeps the counting
  // rule's tables, and DistancesOf is not called.
  const bool distance = log.rules && log.rules->distanceScoring;
  const std::optional<LogDistances> scored =
      distance ? std::optional<LogDistances>(DistancesOf(log)) : std::nullopt;
  // The content policy lets the page load nothing and run no script; only inline styles are
  // allowed, which the style element needs. An outside image, font or style sheet added later
  // would be blocked until this line is changed.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      Escaped(log.name + " " + log.stationCall) + " \xE2\x80\x94 contest report</title><style>" +
      kStyle + "</style></head><body>\n";
  // Definitions are written once for the whole page, ahead of the drawings, and the svg.defs rule
  // gives them no room. They are shrunk and not hidden by display:none, which can stop fills that
  // refer to them from showing.
  out += "<svg class=\"defs\" aria-hidden=\"true\"><defs>" + BandPatterns() + "</defs></svg>\n";
  out += Header(log, f, claimed, scored ? &*scored : nullptr) + "\n";
  // Also keeps f.hours[f.best] and stationGrids.front() below from reading empty lists; a section
  // that needs a contact belongs in the else branch.
  if (log.qsos.empty()) {
    out += "<p class=\"empty\">No contacts are logged in " + Escaped(log.name) + " yet.</p>\n";
  } else {
    out += "<section id=\"scores\"><h2>Score</h2>";
    // One of three: the distance table if the rules ask for it, for a rover the sum followed by a
    // table per station grid in order of first use, and otherwise a single table. With one station
    // grid the ALL counters are shown under that grid's name.
    if (scored) {
      out += DistanceTable(log, *scored);
    } else if (f.stationGrids.size() > 1) {
      out += ScoreTable(f, kAllKey, "All station grids");
      for (const std::string& g : f.stationGrids) out += ScoreTable(f, g, "From " + g);
    } else {
      out += ScoreTable(f, kAllKey, "From " + f.stationGrids.front());
    }
    out += ModeTable(f) + "</section>\n";
    out += "<section id=\"maps\"><h2>Grid squares worked</h2>" +
           Maps(f, scored ? &*scored : nullptr) + "</section>\n";
    // The same entry the chart labels over its bar, so the sentence and the drawing agree, also
    // when several hours tie.
    const HourCount& best = f.hours[f.best];
    out += "<section id=\"rates\"><h2>Contacts per hour</h2>" + RateChartSvg(f) +
           "<p id=\"best-hour\">Best hour: " + Escaped(HourText(best.hour)) + " UTC, " +
           std::to_string(best.total) + (best.total == 1 ? " contact" : " contacts") +
           "</p></section>\n";
    out += TeamSection(log);
    out += "<section id=\"distances\"><h2>Longest contact per band</h2>" + LongestTable(f) +
           "</section>\n";
  }
  out += std::string("<footer>Written by KELVOR ") + KELVOR_VERSION +
         " from the contest's log.</footer>\n</body></html>\n";
  return out;
}

}  // namespace kelvor
