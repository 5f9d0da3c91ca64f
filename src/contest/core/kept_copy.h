// The copy of a server's contest that this workstation keeps so that it
// can start while the server is away (NAME.AWAY, beside NAME.WAIT): the
// configuration record as this workstation has it and the records of the
// contest's keyed files, as they were after its last change or news. It
// is written whole beside the old one, synced and renamed over it, so a
// start finds the last copy or the one before, never half of one:
//
//   KELVOR-AWAY 1
//   C <the configuration record, in hex>
//   F NAME.DT2 <its number of records>
//   R <a record, in hex>            (that many)
//   ...
//   END
#pragma once
#include <cstdint>

#include "contest/core/program.h"

namespace kelvor {

// Writes the copy from the open files (a contest on a server): 0, or the
// status of what would not read or be written (kIoError).
[[nodiscard]] int16_t KeepContestCopy(Program& p);

// Whether `dir` holds a copy of any contest: without one, nothing can
// start while the server is away.
bool HoldsKeptCopies(const std::filesystem::path& dir);

enum class CopyFound { kRead, kNone, kUnreadable };

// Reads the copy: p.config and the files of `away` become the copy's.
CopyFound ReadContestCopy(Program& p, AwayBackend& away);

}  // namespace kelvor
