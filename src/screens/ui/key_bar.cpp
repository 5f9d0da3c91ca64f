/*
 * Builds the 80-character text of row 24 from the keys of a command table and draws it. A caller
 * hands over a bar or just a number, which is first resolved to a bar. Each draw records both in
 * p.screen, and a later request for bar::kLast reads them back to show the same bar for the Ctrl
 * or Alt held by then.
 */
#include "screens/ui/key_bar.h"

#include "contest/core/message_slots.h"
#include "contest/core/program.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
const char* const kNumbers =
    "1       2       3       4       5       6       7       8       9       0       ";

// F1 takes the prompt's own topic.
constexpr auto kHelpOnlyCommands =
    std::to_array<Command<void (*)(Program& p, const std::string& topic)>>({
        {{exitcode::kF1, "Help", ""}, ShowHelp},
    });
constexpr KeyBar kHelpOnlyBar = BarOf<kHelpOnlyCommands>(bar::kHelpOnly);

// The bar a number stands for where no screen's own bar is given: the last
// one shown again, the logging screen's, or the help-only bar.
const KeyBar& NumberedBar(const Program& p, int16_t screen) {
  if (screen == bar::kLast && p.screen.keyBarShown) return *p.screen.keyBarShown;
  // With no bar recorded yet, the number last stored decides between the logging bar and the
  // help-only one.
  if (screen == bar::kLast) screen = p.screen.currentKeyBar;
  if (screen == bar::kLogging && p.hooks.loggingKeyBar) return *p.hooks.loggingKeyBar;
  return kHelpOnlyBar;
}

void Draw(Program& p, int16_t screen, const KeyBar& shown) {
  ShiftState s = p.dev.keyboard->Shift();
  std::string text = KeyBarText(p, shown, s.ctrl, s.alt);
  p.screen.currentKeyBar = screen;
  // Only the address is kept, so the bar must outlive its showing; a temporary would leave the
  // next kLast draw reading freed memory.
  p.screen.keyBarShown = &shown;
  CursorState cursor = p.screen.cells.cursor;
  UseColour(p, Colour::kKeyBar);
  WriteAt(p, 24, 1, text);
  // WriteAt moves the cursor along row 24, so it goes back to where the caller had it.
  p.screen.cells.cursor.row = cursor.row;
  p.screen.cells.cursor.col = cursor.col;
  UseColour(p, Colour::kPrevious);
}
}  // namespace

std::string KeyBarText(const Program& p, const KeyBar& bar, bool ctrl, bool alt) {
  int16_t first = exitcode::kF1;
  if (bar.shiftRows && ctrl) {
    first = exitcode::kCtrlF1;
  } else if (bar.shiftRows && alt) {
    first = exitcode::kAltF1;
  }
  std::string text = kNumbers;
  for (const CommandKey& k : bar.keys) {
    if (k.key < first || k.key >= first + 10) continue;
    // Each cell is 8 columns, the digit and then 7 for the label: the third key of the row gives 8
    // * 2 + 1 = 17, just after the "3" at index 16.
    const size_t at = size_t(8 * (k.key - first) + 1);
    switch (k.text) {
      case CellText::kLabelWithRotator:
        if (!p.dev.rotator) break;
        [[fallthrough]];
      case CellText::kLabelOnServer:
        // Rotator labels fall through to here too, so the text kind is tested again to keep the
        // server condition off them.
        if (k.text == CellText::kLabelOnServer && !p.files.records.Server()) break;
        [[fallthrough]];
      case CellText::kLabel:
        text.replace(at, k.label.size(), k.label);
        break;
      case CellText::kMessageDescription:
        // Slots count from 1, so F1 takes slot 1. The row stays 80 characters long only if the
        // description fills the width it replaces.
        text.replace(at, kDescriptionWidth, SlotDescription(p.config, k.key - first + 1));
        break;
    }
  }
  return text;
}

std::string KeyBarText(const Program& p, int16_t screen, bool ctrl, bool alt) {
  return KeyBarText(p, NumberedBar(p, screen), ctrl, alt);
}

void ShowKeyBar(Program& p, const KeyBar& bar) { Draw(p, bar.screen, bar); }

void ShowKeyBar(Program& p, int16_t screen) {
  // kLast is swapped for the recorded number, since storing kLast itself would lose which screen
  // the bar belongs to.
  Draw(p, screen == bar::kLast ? p.screen.currentKeyBar : screen, NumberedBar(p, screen));
}

const KeyBar& HelpOnlyKeyBar() { return kHelpOnlyBar; }

bool HelpOnlyCommand(Program& p, int16_t code, const std::string& topic) {
  const auto* command = FindCommand(kHelpOnlyCommands, code);
  if (command) command->run(p, topic);
  return command != nullptr;
}

}  // namespace kelvor
