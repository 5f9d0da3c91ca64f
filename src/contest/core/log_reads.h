// Reads of the log by the screens, through the screens' own block on it.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"

namespace kelvor {
// One read of the log file into its record buffer, no lock, no message:
// key is the key sought and comes back as the key of the record read.
// Key 0 = station grid, band, grid, call; 1 = station grid, call, band,
// grid (19 bytes each).
[[nodiscard]] int16_t ReadLog(Program& p, int16_t operation, std::string& key, int16_t keyNumber);
}  // namespace kelvor
