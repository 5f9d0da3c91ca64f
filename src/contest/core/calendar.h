// Day numbers (day 1 = 1 January 1900), mmddyy and hhmm.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
// Two-digit years 00..49 are 2000..2049, 50..99 are 1950..1999.
int32_t DayToDate(int32_t day);
int32_t DateToDay(int32_t mmddyy);
// kind 1: day number as mm/dd/yy; 2: hhmmss as hh:mm:ss; 3: hhmm as hh:mm.
std::string FormatDateTime(int32_t value, const std::string& separator, int kind);
// Empties an implausible call.
void CheckCall(std::string& call);
}  // namespace kelvor
