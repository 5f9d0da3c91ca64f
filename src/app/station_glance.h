// Alt-F8 on a shared contest: every workstation of the contest at a
// glance, two lines each: its name and whether it is reachable; the band,
// mode and frequency of its entry, its last contact and its time, its
// contacts of the last 10 and 60 minutes, and its clock against the
// server's. The server's news and every few seconds keep it current while
// it is open (the idle wait's sources, no loop of its own); Esc returns.
// On local files the error beep.
#pragma once
#include "base/storage/station_board.h"
#include "contest/core/program.h"

namespace kelvor {

// The screen is looked at again this often while open (seconds), beside
// the server's news: reachability and the counts of the last minutes
// change without news.
constexpr double kGlanceRefreshSeconds = 2;

void StationGlance(Program& p);

// The idle second: the open screen's next look when it is due.
void StationGlanceSecond(Program& p);

// One workstation's two lines, 76 characters each.
std::string StationNameLine(const StationSeen& s, bool thisOne);
std::string StationFiguresLine(const StationSeen& s);

}  // namespace kelvor
