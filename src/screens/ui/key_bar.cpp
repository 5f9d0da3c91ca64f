#include "screens/ui/key_bar.h"

#include "contest/core/message_slots.h"
#include "contest/core/program.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
const char* const kNumbers =
    "1       2       3       4       5       6       7       8       9       0       ";
const char* const kAlt =
    "1Help   2Grid   3Prt    4Disk   5Fkeys  6Score  7       8       9Clear  0DOS    ";
const char* const kAltTurn =
    "1Help   2Grid   3Prt    4Disk   5Fkeys  6Score  7Turn   8       9Clear  0DOS    ";
const char* const kLoggingBar =
    "1Help   2Edit   3Map    4Find   5Sched  6QSOs/C 7QSOs/G 8Speed  9Key    0Exit   ";
const char* const kListBar =
    "1Help   2Edit   3Del    4       5       6       7       8       9       0       ";
const char* const kStartupBar =
    "1Help   2       3       4       5       6       7       8       9       0Exit   ";
const char* const kEditBar =
    "1Help   2Edit   3       4       5       6       7       8       9       0       ";
const char* const kMapBar =
    "1Help   2Enter  3Grid   4Toggle 5       6       7       8       9       0       ";
const char* const kHelpOnly =
    "1Help   2       3       4       5       6       7       8       9       0       ";

// The numbers bar with each cell's label taken from the stored messages'
// descriptions.
std::string MessageBar(const Program& p) {
  std::string bar = kNumbers;
  for (int k = 0; k < kMessageSlots; ++k)
    bar.replace(size_t(8 * k + 1), kDescriptionWidth, SlotDescription(p.config, k + 1));
  return bar;
}
}  // namespace

std::string KeyBarText(Program& p, int16_t screen, bool ctrl, bool alt) {
  switch (screen) {
    case bar::kLogging:
      if (ctrl) return MessageBar(p);
      if (alt) return p.dev.rotator ? kAltTurn : kAlt;
      return kLoggingBar;
    case bar::kList:
      return kListBar;
    case bar::kStartup:
      return kStartupBar;
    case bar::kEdit:
    case bar::kEditor:
      return kEditBar;
    case bar::kMap:
      return kMapBar;
    case bar::kMessages:
      return MessageBar(p);
    default:
      return kHelpOnly;
  }
}

void ShowKeyBar(Program& p, int16_t screen) {
  if (screen == bar::kLast) screen = p.currentKeyBar;
  ShiftState s = p.dev.keyboard->Shift();
  std::string text = KeyBarText(p, screen, s.ctrl, s.alt);
  p.currentKeyBar = screen;
  CursorState cursor = p.screen.cursor;
  UseColour(p, 6);
  WriteAt(p, 24, 1, text);
  p.screen.cursor.row = cursor.row;
  p.screen.cursor.col = cursor.col;
  UseColour(p, 0);
}

}  // namespace kelvor
