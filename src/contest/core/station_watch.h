// What this workstation keeps of the others of a shared contest and of
// its own clock against the server's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kelvor {

struct StationWatch {
  // The status screen is open: the server's news and the idle seconds
  // bring it up to date.
  bool screenOpen = false;
  double nextRefresh = 0;  // clock Seconds() of its next look
  // This workstation's UTC less the server's, as last compared; none not
  // yet (or a local contest).
  std::optional<int64_t> clockOffsetMs;
  double nextClockCheck = 0;
  // The offset the operator chose to log by (asked, and answered so).
  std::optional<int64_t> acceptedOffsetMs;
  // The last contact logged here, as the others see it.
  std::string lastCall, lastTime;
  // The band, mode and workstations last told of on row 24, so that each
  // entry on the same band does not tell it again.
  std::string claimTold;
  // The server did not answer the board: it is left alone until the
  // connection is back, so that no entry waits for it again and again.
  bool boardLost = false;
};

}  // namespace kelvor
