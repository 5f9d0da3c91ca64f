// The window of a logged contact's details over the browser's panel: what
// the log keeps beyond the record, each field edited and checked on its
// own.
#pragma once
#include "contest/core/contact_details.h"
#include "contest/core/program.h"

namespace kelvor {

// Shows `d` for the contact `q` and edits its fields in turn: Enter (or
// Down) takes a field and goes on, Up goes back, Esc leaves. A field that
// is not sound gives the error beep and is edited again; the others keep
// what they took. True when the last field was taken (then `d` holds the
// fields as taken), false after Esc (`d` as it was). The window stays
// until CloseDetailsWindow.
bool EditDetails(Program& p, const QsoRecord& q, ContactDetails& d, std::vector<std::string>& covered);
void CloseDetailsWindow(Program& p, const std::vector<std::string>& covered);

}  // namespace kelvor
