// A contest shared on a server: the other workstations' contacts reach
// this station's score table (its ALL view too) and map panel while the
// operator types, through the server's news on the connection's socket.
#pragma once
#include "core/program.h"

namespace kelvor {
// Makes the server connection an event source; nothing for local files.
void FollowOtherStations(Program& p);
}  // namespace kelvor
