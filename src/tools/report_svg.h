// Small pieces of the report page's markup: escaped text, numbers as SVG
// coordinates, the dates and hours of the contest in words.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {

// Text for HTML or SVG content and attribute values.
std::string Escaped(const std::string& text);
// A coordinate with at most one decimal ("12", "12.5").
std::string Coord(double v);
// <text> at x, y with the given anchor (start, middle, end) and class.
std::string SvgText(double x, double y, const std::string& anchor, const std::string& cls,
                    const std::string& text);

// "13 Jun 2026" of a day number; "13 Jun" without the year.
std::string DayText(int32_t day, bool withYear = true);
// "13 Jun 2026 18:00" of an hour counted as day number x 24 + hour.
std::string HourText(int64_t hour);
// "144 MHz", "10 GHz", "Other": a band's name in the page's words.
std::string BandName(int band);

}  // namespace kelvor
