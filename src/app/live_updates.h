// A contest shared on a server: the other workstations' contacts reach
// this station's score table (its ALL view too) and map panel while the
// operator types, through the server's news on the connection's socket.
#pragma once
#include "contest/core/program.h"

namespace kelvor {
// Makes the server connection an event source; nothing for local files.
void FollowOtherStations(Program& p);
// The score table and, with `map`, the map panel (while it shows the map)
// drawn again from the files in the middle of a field: the field's colour
// and the screens' buffers and positions stay as they were. Nothing while
// the status screen covers them (it draws them when it closes).
void RedrawCounts(Program& p, bool score, bool map);
}  // namespace kelvor
