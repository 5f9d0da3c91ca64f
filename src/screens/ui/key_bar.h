// The function-key bar on row 24 and context help from the help file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"

namespace kelvor {
class Program;

namespace bar {
constexpr int16_t kLast = 0;
constexpr int16_t kLogging = 1;
constexpr int16_t kList = 2;
constexpr int16_t kStartup = 4;
constexpr int16_t kEdit = 5;
constexpr int16_t kMap = 6;
constexpr int16_t kEditor = 7;
constexpr int16_t kMessages = 8;
constexpr int16_t kOperator = 12;
constexpr int16_t kHelpOnly = 99;
}  // namespace bar

// A screen's bar: the number currentKeyBar holds while it shows, and the
// keys of the screen's command table, which label its cells.
struct KeyBar {
  int16_t screen;
  std::span<const CommandKey> keys;
  // Held Ctrl or Alt shows the keys with Ctrl (before Alt) or Alt; without
  // it the keys alone show whatever is held.
  bool shiftRows = false;
};

// The keys of a table's rows, kept for its bar.
template <const auto& kRows>
inline constexpr auto kKeysOf = KeysOf(kRows);

// A screen's bar from its command table, with the keys alone or, with
// shiftRows, with Ctrl and Alt too. A table whose keys do not fit the bar
// (KeysFit) does not compile.
template <const auto& kRows>
consteval KeyBar BarOf(int16_t screen, bool shiftRows = false) {
  const bool fit =
      shiftRows ? KeysFit(kKeysOf<kRows>, {exitcode::kF1, exitcode::kCtrlF1, exitcode::kAltF1})
                : KeysFit(kKeysOf<kRows>, {exitcode::kF1});
  if (!fit) throw "a key of the command table does not fit its bar";
  return {screen, kKeysOf<kRows>, shiftRows};
}

// Draws a screen's bar, which the field editor draws again as Ctrl and Alt
// change.
void ShowKeyBar(Program& p, const KeyBar& bar);
// bar::kLast: the bar last shown, for the keys held now; bar::kLogging: the
// logging screen's (ProgramHooks::loggingKeyBar); any other number: only
// Help labelled, under that number.
void ShowKeyBar(Program& p, int16_t screen);
// The 80-character bar text with the given keys held.
std::string KeyBarText(const Program& p, const KeyBar& bar, bool ctrl, bool alt);
std::string KeyBarText(const Program& p, int16_t screen, bool ctrl, bool alt);

// The bar of the prompts and windows that take F1 alone (bar::kHelpOnly).
const KeyBar& HelpOnlyKeyBar();
// The help-only bar's dispatch: F1 shows topic (the prompt's own); false
// for a key without a command there, which the caller refuses.
bool HelpOnlyCommand(Program& p, int16_t code, const std::string& topic);

void ShowHelp(Program& p, const std::string& helpKey);
}  // namespace kelvor
