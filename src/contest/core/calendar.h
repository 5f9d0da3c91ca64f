// Day numbers (day 1 = 1 January 1900), mmddyy and hhmm.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
// Two-digit years 00..49 are 2000..2049, 50..99 are 1950..1999.
int32_t DayToDate(int32_t day);
int32_t DateToDay(int32_t mmddyy);
// What FormatDateTime shows its value as.
namespace datetime {
constexpr int kDay = 1;     // a day number as mm/dd/yy
constexpr int kHhmmss = 2;  // hhmmss as hh:mm:ss
constexpr int kHhmm = 3;    // hhmm as hh:mm
}  // namespace datetime
// Any other kind shows nothing.
std::string FormatDateTime(int32_t value, const std::string& separator, int kind);
// Empties an implausible call. A plausible one is a base call of 4..6
// characters, or a 1x1 call (letter, digit, letter), with at most one
// portable prefix or suffix, of upper-case letters, digits and "/" only;
// a caller tests for the empty text.
void CheckCall(std::string& call);
}  // namespace kelvor
