// Pieces the screens borrowing the upper-right panel (log browser, lookups,
// schedule list, partial check) share: clearing the panel, waiting for a
// navigation key, and telling the operator about a failed read.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"

namespace kelvor {

// Rows 3..15 from column 42 blanked in Colour::kLabel.
void BlankPanel(Program& p);

// Waits for a navigation, function, Enter or Esc key with the clock and
// schedule alarm running; returns the field exit code.
int16_t WaitForCommandKey(Program& p);

// Shows the record manager's message for an unexpected status in the
// colour of messages, then restores the caller's colour and key bar.
void ReportStorageFailure(Program& p, int16_t status);

// text cut or blank-filled to width.
std::string Padded(const std::string& text, size_t width);

// The station grid of the contest configuration, 4 characters.
std::string StationGrid(const Program& p);

}  // namespace kelvor
