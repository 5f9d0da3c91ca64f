// Telling a colour terminal from a monochrome one, and which terminals
// erase with the current background.
#include "base/platform/real/terminal_caps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelvor {
namespace {

void PutShort(std::string& s, int v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}

// A compiled entry in the legacy format with the given colours number
// (-1: absent), bce flag and ech string.
std::string Entry(int colours, bool bce, bool ech) {
  const std::string names = "test|a test terminal";
  const int bools = 29, numbers = 14, strings = 38;
  std::string e;
  PutShort(e, 0432);
  PutShort(e, int(names.size()) + 1);
  PutShort(e, bools);
  PutShort(e, numbers);
  PutShort(e, strings);
  PutShort(e, 8);
  e += names;
  e += '\0';
  for (int i = 0; i < bools; ++i) e += char(i == 28 && bce ? 1 : 0);
  if (e.size() % 2) e += '\0';
  for (int i = 0; i < numbers; ++i) PutShort(e, i == 13 ? (colours < 0 ? 0xFFFF : colours) : 0xFFFF);
  for (int i = 0; i < strings; ++i) PutShort(e, i == 37 && ech ? 0 : 0xFFFF);
  e += std::string("\x1b[%p1%dX\0", 9);
  return e;
}

TEST(TerminalCaps, ParsesCompiledEntries) {
  TerminfoFacts f = ParseTerminfo(Entry(256, true, true));
  EXPECT_TRUE(f.found);
  EXPECT_EQ(f.colours, 256);
  EXPECT_TRUE(f.eraseFillsBackground);

  f = ParseTerminfo(Entry(-1, false, true));
  EXPECT_TRUE(f.found);
  EXPECT_EQ(f.colours, -1);
  EXPECT_FALSE(f.eraseFillsBackground);

  EXPECT_FALSE(ParseTerminfo(Entry(8, true, false)).eraseFillsBackground) << "bce without ech";
  EXPECT_FALSE(ParseTerminfo("").found);
  EXPECT_FALSE(ParseTerminfo(Entry(8, true, true).substr(0, 40)).found) << "cut short";
}

TEST(TerminalCaps, SystemEntries) {
  struct Want {
    const char* term;
    bool colour, erase;
  };
  for (Want w : {Want{"xterm-256color", true, true}, Want{"linux", true, true},
                 Want{"vt100", false, false}, Want{"xterm-mono", false, false},
                 Want{"screen", true, false}}) {
    TerminfoFacts f = ReadTerminfo(w.term);
    if (!f.found) continue;  // not every system has every entry
    TerminalCaps caps = CapsOf(w.term, nullptr, f);
    EXPECT_EQ(caps.colour, w.colour) << w.term;
    EXPECT_EQ(caps.eraseFillsBackground, w.erase) << w.term;
  }
  EXPECT_FALSE(ReadTerminfo("../../etc/passwd").found);
  EXPECT_FALSE(ReadTerminfo("no-such-terminal-anywhere").found);
}

TEST(TerminalCaps, NamesNoColourAndTheConsole) {
  TerminfoFacts none;  // no entry found: judged by the name
  EXPECT_TRUE(CapsOf("xterm-kitty", nullptr, none).colour);
  EXPECT_TRUE(CapsOf("foot", nullptr, none).colour);
  EXPECT_FALSE(CapsOf("vt220", nullptr, none).colour);
  EXPECT_FALSE(CapsOf("wy50-mono", nullptr, none).colour);
  EXPECT_FALSE(CapsOf("xterm-kitty", "1", none).colour) << "NO_COLOR set";
  EXPECT_TRUE(CapsOf("xterm-kitty", "", none).colour) << "NO_COLOR empty counts as unset";
  TerminfoFacts eight;
  eight.found = true;
  eight.colours = 8;
  EXPECT_FALSE(CapsOf("xterm-256color", "yes", eight).colour);

  TerminalCaps console = CapsOf("linux", nullptr, none);
  EXPECT_TRUE(console.linuxConsole);
  EXPECT_TRUE(console.shiftedFKeysAsF11);
  EXPECT_TRUE(CapsOf("rxvt-unicode-256color", nullptr, none).shiftedFKeysAsF11);
  EXPECT_FALSE(CapsOf("xterm-256color", nullptr, none).shiftedFKeysAsF11);
  EXPECT_FALSE(CapsOf("tmux-256color", nullptr, none).linuxConsole);
}

}  // namespace
}  // namespace kelvor
