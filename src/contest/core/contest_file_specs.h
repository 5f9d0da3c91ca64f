// How each of the contest's keyed files is created: record length, page
// size and the segments of its keys.
#pragma once
#include <string>

namespace kelvor {
std::string ScheduleFileSpec();  // .DT1: date, time (unsigned), call
std::string LogFileSpec();       // .DT2: two keys over the contact
std::string ScoreFileSpec();     // .DT3: the station grid
std::string GridFileSpec();      // .DT4: station grid and field
std::string DetailsFileSpec();   // .DT7: the contact's log key 0
}  // namespace kelvor
