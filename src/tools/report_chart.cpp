/*
 * Draws the hourly counts of ReportFigures as one SVG text, built from back to front because SVG
 * paints later elements over earlier ones: plot frame, count lines, bars, the peak's number, then
 * hour ticks and legend. CountStep and HourStep choose the spacing of the two axes before anything
 * is placed along them. Strokes and fills of the lines come by class name from the style sheet of
 * the page, so the drawing relies on the page around it.
 */
#include "tools/report_chart.h"

#include <algorithm>
#include <cstdio>

#include "tools/band_palette.h"
#include "tools/report_svg.h"

namespace kelvor {

namespace {

constexpr double kLeft = 40, kTop = 22, kPlotW = 880, kPlotH = 200;
constexpr double kAxis = 34;    // hour and day labels under the plot
constexpr double kLegendRow = 18;

// A round step for the count axis giving at most five lines.
int CountStep(int most) {
  // With 37 contacts in the busiest hour a step of 5 is too fine (37 > 25) and 10 is taken (37 <=
  // 50), which gives lines at 10, 20, 30 and 40.
  for (int step : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000})
    if (most <= step * 5) return step;
  return 10000;
}

// Hours between labels so that labels stand at least 36 pixels apart.
int HourStep(double hourWidth) {
  for (int step : {1, 2, 3, 6, 12, 24})
    if (hourWidth * step >= 36) return step;
  // Past one label a day the step doubles in whole days, so labels stay on midnights: at 1 pixel
  // an hour a day has only 24 pixels, and the step becomes 48 hours.
  int days = 1;
  while (hourWidth * 24 * days < 36) days *= 2;
  return 24 * days;
}

}  // namespace

std::string RateChartSvg(const ReportFigures& f) {
  // The lines below read the first, last and best hour, which an empty list does not have.
  if (f.hours.empty()) return "";
  const int64_t first = f.hours.front().hour;
  const int64_t span = f.hours.back().hour - first + 1;
  const double hourW = kPlotW / double(span);
  const int most = f.hours[f.best].total;
  const int step = CountStep(most);
  // Rounded up to a whole step so that the tallest bar stays within the plot: 37 with step 10
  // gives 40, at 5 pixels a contact. A listed hour has at least one contact, so top is never 0 as
  // a divisor.
  const int top = (most + step - 1) / step * step;
  const double perContact = kPlotH / top;

  std::vector<int> bands;
  for (int b = 0; b < kBandCount; ++b)
    if (CountersOf(f, kAllKey)[size_t(b)].qsos > 0) bands.push_back(b);
  const int perLegendRow = 8;
  // Rows rounded up: 9 bands need 2. Eight entries of 110 pixels fill exactly the 880 of the
  // plot's width, so perLegendRow, that spacing and kPlotW go together.
  const double legendH = kLegendRow * double((bands.size() + perLegendRow - 1) / perLegendRow);
  const double width = kLeft + kPlotW + 12, height = kTop + kPlotH + kAxis + legendH + 4;

  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" id=\"rate\" width=\"" +
                    Coord(width) + "\" height=\"" + Coord(height) + "\" viewBox=\"0 0 " +
                    Coord(width) + " " + Coord(height) + "\">";
  out += "<rect class=\"plot\" x=\"" + Coord(kLeft) + "\" y=\"" + Coord(kTop) + "\" width=\"" +
         Coord(kPlotW) + "\" height=\"" + Coord(kPlotH) + "\" data-first-hour=\"" +
         std::to_string(first) + "\" data-hours=\"" + std::to_string(span) + "\"/>";
  std::string lines;
  for (int v = step; v <= top; v += step) {
    const double y = kTop + kPlotH - v * perContact;
    lines += "M" + Coord(kLeft) + " " + Coord(y) + "h" + Coord(kPlotW);
    out += SvgText(kLeft - 4, y + 3.5, "end", "count", std::to_string(v));
  }
  out += "<path class=\"gridline\" d=\"" + lines + "\"/>";
  out += SvgText(kLeft - 4, kTop + kPlotH + 3.5, "end", "count", "0");

  // Leaves 2 pixels between neighbouring bars; below 4 pixels an hour the gap would eat most of
  // the bar, so there is none.
  const double inset = hourW >= 4 ? 1 : 0;
  for (const HourCount& h : f.hours) {
    const double x = kLeft + double(h.hour - first) * hourW + inset;
    // y grows downwards in SVG: base starts on the axis and moves up by each band's height, so the
    // first band of the table lies lowest.
    double base = kTop + kPlotH;
    for (int b = 0; b < kBandCount; ++b) {
      const int n = h.bands[size_t(b)];
      if (n == 0) continue;
      const double tall = n * perContact;
      base -= tall;
      out += "<rect x=\"" + Coord(x) + "\" y=\"" + Coord(base) + "\" width=\"" +
             Coord(hourW - 2 * inset) + "\" height=\"" + Coord(tall) + "\" fill=\"" + BandFill(b) +
             "\"><title>" + Escaped(HourText(h.hour) + " UTC, " + BandName(b) + ": " +
                                    std::to_string(n)) +
             "</title></rect>";
    }
  }
  const HourCount& best = f.hours[f.best];
  out += SvgText(kLeft + (double(best.hour - first) + 0.5) * hourW,
                 kTop + kPlotH - best.total * perContact - 5, "middle", "best",
                 std::to_string(best.total));

  // A label at the first hour and at every hourStep-th hour of the day
  // after it (midnights among them), none crowding the first.
  const int hourStep = HourStep(hourW);
  std::string ticks;
  // From the first hour the loop jumps to the next multiple of hourStep and goes on in whole
  // steps; the steps below a day divide 24, so midnights are met. First hour 17 with step 6 leads
  // to 18, skipped as less than 3 hours on, then to 24, which also gets its day. The end is
  // inclusive, so a label can stand on the plot's right edge.
  for (int64_t h = first; h <= first + span;
       h = h == first ? (first / hourStep + 1) * hourStep : h + hourStep) {
    if (h != first && h - first < hourStep / 2 && h % 24 != 0) continue;
    const double x = kLeft + double(h - first) * hourW;
    ticks += "M" + Coord(x) + " " + Coord(kTop + kPlotH) + "v4";
    char hh[4];
    std::snprintf(hh, sizeof hh, "%02d", int(h % 24));
    out += SvgText(x, kTop + kPlotH + 14, "middle", "hour", hh);
    if (h % 24 == 0 || h == first)
      out += SvgText(x, kTop + kPlotH + 27, "middle", "day", DayText(int32_t(h / 24), false));
  }
  out += "<path class=\"tick\" d=\"" + ticks + "\"/>";
  out += SvgText(kLeft, 12, "start", "axis", "contacts per hour (UTC)");

  for (size_t i = 0; i < bands.size(); ++i) {
    const double x = kLeft + double(i % perLegendRow) * 110;
    const double y = kTop + kPlotH + kAxis + double(i / perLegendRow) * kLegendRow;
    out += "<rect x=\"" + Coord(x) + "\" y=\"" + Coord(y) + "\" width=\"14\" height=\"12\" fill=\"" +
           BandFill(bands[i]) + "\" class=\"swatch\"/>";
    out += SvgText(x + 19, y + 10, "start", "legend", BandName(bands[i]));
  }
  return out + "</svg>";
}

}  // namespace kelvor
