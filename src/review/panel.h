// Pieces the screens borrowing the upper-right panel (log browser, lookups,
// map) share: clearing the panel, giving it back to the map, waiting for a
// navigation key, and telling the operator about a failed read.
#pragma once
#include <cstdint>
#include <string>

#include "core/program.h"

namespace kelvor {

// Rows 3..15 from column 42 blanked in colour element 1.
void BlankPanel(Program& p);

// Blanks the panel, puts the logging screen's key bar back and redraws the
// worked-grid map: how every borrower of the panel leaves.
void GiveBackPanel(Program& p);

// Waits for a navigation, function, Enter or Esc key with the clock and
// schedule alarm running; returns the field exit code.
int16_t WaitForCommandKey(Program& p);

// Shows the record manager's message for an unexpected status in the
// colour of messages, then restores the caller's colour and key bar.
void ReportStorageFailure(Program& p, int16_t status);

// One read of the log file into its record buffer, no lock, no message:
// key is the key sought and comes back as the key of the record read.
int16_t ReadLog(Program& p, int16_t operation, std::string& key, int16_t keyNumber);

// The log file's keys of a record: 0 = station grid, band, grid, call;
// 1 = station grid, call, band, grid (19 bytes each).

// text cut or blank-filled to width.
std::string Padded(const std::string& text, size_t width);

// The station grid of the contest configuration, 4 characters.
std::string StationGrid(const Program& p);

}  // namespace kelvor
