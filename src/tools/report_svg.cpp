/*
 * Turns text, coordinates, dates and band numbers into the strings the report's HTML and SVG are
 * built of. The functions keep no state between calls, and each returns a new string. SvgText
 * builds on Coord and Escaped, and HourText on DayText.
 */
#include "tools/report_svg.h"

#include <cmath>
#include <cstdio>

#include "contest/core/records.h"
#include "tools/contest_log.h"

namespace kelvor {

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Coord(double v) {
  // Works in whole tenths, so no long run of decimals reaches the markup: 12.46 becomes 125 and
  // prints as 12.5, 12.04 becomes 120 and prints as 12.
  const long tenths = std::lround(v * 10);
  std::string s = std::to_string(tenths / 10);
  // Integer division loses the sign between -1 and 0: -0.5 is -5 tenths, and -5 / 10 is 0.
  if (tenths < 0 && tenths > -10) s = "-0";
  if (tenths % 10 != 0) s += "." + std::to_string(std::labs(tenths % 10));
  return s;
}

std::string SvgText(double x, double y, const std::string& anchor, const std::string& cls,
                    const std::string& text) {
  std::string out = "<text x=\"" + Coord(x) + "\" y=\"" + Coord(y) + "\"";
  // SVG takes start when no anchor is given, so it is left out.
  if (anchor != "start") out += " text-anchor=\"" + anchor + "\"";
  if (!cls.empty()) out += " class=\"" + cls + "\"";
  return out + ">" + Escaped(text) + "</text>";
}

std::string DayText(int32_t day, bool withYear) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int year = 0, month = 0, dayOfMonth = 0;
  CivilDate(day, year, month, dayOfMonth);
  std::string s = std::to_string(dayOfMonth) + " " + kMonths[month - 1];
  return withYear ? s + " " + std::to_string(year) : s;
}

std::string HourText(int64_t hour) {
  char hh[8];
  std::snprintf(hh, sizeof hh, "%02d:00", int(hour % 24));
  return DayText(int32_t(hour / 24)) + " " + hh;
}

std::string BandName(int band) {
  std::string text = BandText(band);  // "  144 mhz", "   Other"
  text.erase(0, text.find_first_not_of(' '));
  for (const char* unit : {"mhz", "ghz"}) {
    const size_t at = text.find(unit);
    if (at != std::string::npos) text.replace(at, 3, unit[0] == 'm' ? "MHz" : "GHz");
  }
  return text;
}

}  // namespace kelvor
