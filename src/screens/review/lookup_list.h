// The list of the two lookups (F6 by call, F7 by grid): QSOs in key-1 order
// that share a key prefix, twelve a page with one line of overlap, paged
// with PgUp and PgDn, in the map's panel.
#pragma once
#include <string>

#include "contest/core/program.h"

namespace kelvor {

struct LookupRules {
  std::string prefix;           // leading bytes of key 1 every listed QSO shares
  bool skipWorkedHere = false;  // leave out QSOs already made from the station grid
  std::string endMarker;        // under the last line of the list
  std::string helpKey;          // F1 while listing
};

// A QSO's line of the list, under the heading's columns.
std::string LookupLine(const QsoRecord& r);
// "Call       Band Grid Date     Time " over the lines.
void WriteLookupHeading(Program& p);

// The first QSO of key 1 at or after the prefix: 0 when it has the prefix
// (it is then in the log file's record buffer), 9 when there is none,
// any other status when the log file failed.
int16_t FirstWithPrefix(Program& p, const std::string& prefix);

// Lists from the QSO in the log file's record buffer (the one
// FirstWithPrefix found) until Esc. False when no QSO is kept for the
// first page (every one was left out) and nothing was shown.
bool ListLookup(Program& p, const LookupRules& rules);

}  // namespace kelvor
