// The contacts a digital-mode program logged that the log could not take
// (no grid, a frequency in no band ...): their ADIF records go into
// NAME.DIG.adi in the contest's directory, for the operator to log by hand.
#pragma once
#include <string>

#include "contest/core/program.h"

namespace kelvor {

// The file's name as row 24 names it.
std::string LeftoversFileName(const Program& p);
// Appends one record (synced to the disk); a new file gets an ADIF header
// first. False when the file cannot be written.
bool KeepForLoggingByHand(Program& p, const std::string& record);
// The record with a note of this program's own (APP_KELVOR_NOTE) before
// its end.
std::string WithNote(const std::string& record, const std::string& note);
// Why the file could not take a record, for the start's refusal ("TEST.DIG.adi
// is a FIFO, not a file."); empty when it can (or is not there yet).
std::string LeftoversFileProblem(const Program& p);

}  // namespace kelvor
