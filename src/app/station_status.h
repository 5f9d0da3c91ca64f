// This workstation as the others of a shared contest see it: the band
// and mode of its entry, its radio's frequency, its last contact and its
// clock, kept on the server's board (base/storage/station_board.h).
#pragma once
#include "base/storage/station_board.h"
#include "contest/core/program.h"

namespace kelvor {

// The server's board of workstations; null for a local contest.
StationBoard* BoardOf(Program& p);
// The same while the server answers it; null too after it did not
// (until the connection is back).
StationBoard* AnsweringBoard(Program& p);
// Takes a board call's status: a server that does not answer is left
// alone from now on. True for a status of 0.
bool BoardAnswered(Program& p, int16_t status);

// Tells the board what this workstation is on now. `active`: an entry
// was started or a contact logged; `contact`: a contact was logged. A
// board that cannot be reached says nothing (the next minute tells again).
void TellStations(Program& p, bool active, bool contact);

// A contact logged here: the others see it as this one's last, and
// counted.
void TellContact(Program& p, const QsoRecord& q);

// Each minute: tells again (a connection made anew takes the presence
// lock again), and compares the clocks when that is due.
void StationMinute(Program& p);

// The server's news: what the board of workstations makes of it. `names`
// are the files written; `everything` after a connection was made anew.
void StationNews(Program& p, const std::vector<std::string>& names, bool everything);

}  // namespace kelvor
