// What the user's terminal can show, from TERM, NO_COLOR and the terminal's
// compiled terminfo entry (read directly: only two facts are needed).
#pragma once
#include <string>
#include <string_view>

namespace kelvor {

struct TerminfoFacts {
  bool found = false;
  int colours = -1;       // -1: the entry names no colours
  bool eraseFillsBackground = false;  // bce, with an ech string
};

// Parses a compiled terminfo entry (legacy or 32-bit number format).
TerminfoFacts ParseTerminfo(std::string_view entry);
// Looks the entry for `term` up where ncurses keeps them.
TerminfoFacts ReadTerminfo(const std::string& term);

struct TerminalCaps {
  bool colour = true;
  bool linuxConsole = false;       // TERM=linux: console cursor, no bright backgrounds
  bool shiftedFKeysAsF11 = false;  // the console and rxvt
  bool eraseFillsBackground = false;
};

// term: $TERM; noColour: $NO_COLOR (null when unset); facts: its entry.
TerminalCaps CapsOf(const std::string& term, const char* noColour, const TerminfoFacts& facts);

}  // namespace kelvor
