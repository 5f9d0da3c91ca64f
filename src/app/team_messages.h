// Messages between the workstations of a shared contest: Shift-F8 opens a
// line to one workstation or to all, the others' row 24 shows it with the
// sender's name and a short sound while their operators go on typing, and
// the last ones can be read again. The server carries and keeps them.
#pragma once
#include <cstdint>
#include <string>

#include "base/storage/contest_server.h"
#include "contest/core/program.h"

namespace kelvor {

// The message line's width: a longer message is refused at the key.
constexpr int kTeamMessageWidth = 50;
// How many the window of the last messages shows.
constexpr int kLastTeamMessages = 20;

// Shift-F8 on the logging screen.
void TeamMessageKey(Program& p);

// Sends text from this workstation to `to` (a WorkstationName; empty:
// every workstation). The server's status.
[[nodiscard]] int16_t SendTeamMessageTo(Program& p, const std::string& to, const std::string& text);

// The server's news of messages: the new ones for this workstation go on
// row 24 with a sound; the field being typed, its colour and the cursor
// stay as they were. The first look only notes where the record stands.
void TakeTeamMessages(Program& p);

// What row 24 shows of a message: its sender's name (shortened in the
// middle when the line has no room for it) and operator, and the text.
std::string TeamMessageLine(const TeamMessage& message);

}  // namespace kelvor
