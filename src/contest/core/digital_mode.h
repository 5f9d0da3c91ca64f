// The exact mode of a contact made in a digital mode, as the digital-mode
// program names it in ADIF: FT8; MFSK with SUBMODE FT4; MSK144 ... The log
// record holds such a contact as mode DIG. Its log text line carries the
// exact mode after the 46 characters every line has ("... ADD MFSK FT4"),
// so the lines of the other modes stay as they are, the rebuild reads the
// line like any other, and the export finds the mode in the journal.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace kelvor {

struct DigitalMode {
  std::string mode;     // ADIF MODE; empty: not known (a contact typed by hand)
  std::string submode;  // ADIF SUBMODE, or empty
  bool Known() const { return !mode.empty(); }
  bool operator==(const DigitalMode&) const = default;
};

// A mode by its name on the air, as ADIF writes it: FT4, Q65, FST4 and JS8
// are submodes of MFSK; FT8, MSK144, JT65 and the rest modes of their own.
DigitalMode DigitalModeNamed(const std::string& name);

// Whether a mode can ride on a log line and be read back the same: MODE of
// 1..16 printable characters without a blank, SUBMODE of up to 24
// printable characters that neither begin nor end with a blank; neither
// holds "|", which opens a contact's details.
bool FitsLogLine(const DigitalMode& m);

// A DIG contact's log line (46 characters) with its exact mode after it.
// Any other line, and a mode that is not known or does not fit, leave the
// line as it is.
std::string WithDigitalMode(const std::string& line, const DigitalMode& m);

// A line as WithDigitalMode writes it: the contact's 46 characters and the
// exact mode after them (not known for a line of 46). False for anything
// else after them, and for an exact mode on a line that is not DIG's.
bool SplitLogLine(const std::string& line, std::string& contact, DigitalMode& m);

// The part of a log line that names the contact whether the line adds or
// deletes it: stationGrid, state, band, mode, grid, call, date and time.
std::string JournalKey(const std::string& line);

// The exact modes a journal (the log text's lines, oldest first) gives
// its DIG contacts, by JournalKey: the last ADD counts, a DEL forgets.
std::map<std::string, DigitalMode> DigitalModesOf(const std::vector<std::string>& journal);

}  // namespace kelvor
