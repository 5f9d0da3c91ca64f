// How each of the contest's keyed files is created: record length, page
// size and the segments of its keys.
#pragma once
#include <string>

namespace kelvor {
std::string ScheduleFileLayout();  // .DT1: date, time (unsigned), call
std::string LogFileLayout();       // .DT2: two keys over the contact
std::string ScoreFileLayout();     // .DT3: the station grid
std::string GridFileLayout();      // .DT4: station grid and field
}  // namespace kelvor
