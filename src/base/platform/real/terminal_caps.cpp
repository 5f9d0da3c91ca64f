/*
 * Works out a terminal's abilities from its name and its compiled terminfo entry. ReadTerminfo
 * searches the directories and hands each file it can open to ParseTerminfo, which extracts the
 * facts; CapsOf then combines them with the name and NO_COLOR.
 */
#include "base/platform/real/terminal_caps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace kelvor {
namespace {

constexpr int kMagicLegacy = 0432;    // 16-bit numbers
constexpr int kMagicExtended = 01036;  // 32-bit numbers
// Positions in the entry's boolean, number and string tables, whose order the terminfo format
// fixes.
constexpr size_t kBoolBce = 28;
constexpr size_t kNumColours = 13;
constexpr size_t kStringEch = 37;  // erase_chars

// Low byte first. The casts keep bytes above 127 from turning negative; the caller makes sure that
// at + 1 is inside the data.
int Short(std::string_view s, size_t at) {
  return int(uint8_t(s[at])) | (int(uint8_t(s[at + 1])) << 8);
}

bool StartsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }
bool EndsWith(const std::string& s, std::string_view p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

}  // namespace

// The entry is a 12-byte header, names, booleans, numbers, string offsets and string text, so each
// table's start follows from the sizes before it. Rejected data leaves found false.
TerminfoFacts ParseTerminfo(std::string_view e) {
  TerminfoFacts facts;
  if (e.size() < 12) return facts;
  int magic = Short(e, 0);
  if (magic != kMagicLegacy && magic != kMagicExtended) return facts;
  size_t numberSize = magic == kMagicExtended ? 4 : 2;
  size_t nameSize = size_t(Short(e, 2)), boolCount = size_t(Short(e, 4));
  size_t numCount = size_t(Short(e, 6)), strCount = size_t(Short(e, 8));
  size_t bools = 12 + nameSize;
  size_t numbers = bools + boolCount;
  // Numbers start at an even offset: 20 bytes of names and 29 booleans end at 61, so the numbers
  // begin at 62.
  if (numbers % 2) ++numbers;
  size_t strings = numbers + numCount * numberSize;
  // This covers every read below, since each index is first compared with its table's count.
  if (strings + strCount * 2 > e.size()) return facts;
  facts.found = true;

  bool bce = kBoolBce < boolCount && e[bools + kBoolBce] == 1;
  if (kNumColours < numCount) {
    size_t at = numbers + kNumColours * numberSize;
    long v = Short(e, at);
    if (numberSize == 4) v |= long(Short(e, at + 2)) << 16;
    // Negative numbers mark a missing value. Read without sign they have the top bit set: a 16-bit
    // -1 arrives as 65535 and becomes -1 again.
    bool absent = numberSize == 4 ? v >= 0x80000000L : v >= 0x8000;
    facts.colours = absent ? -1 : int(v);
  }
  bool ech = kStringEch < strCount && Short(e, strings + kStringEch * 2) < 0x8000;
  facts.eraseFillsBackground = bce && ech;
  return facts;
}

TerminfoFacts ReadTerminfo(const std::string& term) {
  // The name becomes the end of a path, so it may not contain a slash; term[0] below needs it
  // non-empty.
  if (term.empty() || term.find('/') != std::string::npos) return {};
  // Order matters, as the first entry that parses wins.
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO")) dirs.emplace_back(t);
  if (const char* h = std::getenv("HOME")) dirs.push_back(std::string(h) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS")) {
    std::stringstream ss(list);
    for (std::string d; std::getline(ss, d, ':');)
      if (!d.empty()) dirs.push_back(d);
  }
  for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"})
    dirs.emplace_back(d);

  char hex[3];
  // Entries are filed under the first letter or its hex code: xterm is looked for in "x", then in
  // "78".
  std::snprintf(hex, sizeof hex, "%02x", unsigned(uint8_t(term[0])));
  for (const auto& d : dirs) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      std::ifstream in(d + "/" + sub + "/" + term, std::ios::binary);
      if (!in) continue;
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      TerminfoFacts facts = ParseTerminfo(data);
      if (facts.found) return facts;
    }
  }
  return {};
}

TerminalCaps CapsOf(const std::string& term, const char* noColour, const TerminfoFacts& facts) {
  TerminalCaps caps;
  caps.linuxConsole = StartsWith(term, "linux");
  caps.shiftedFKeysAsF11 =
      caps.linuxConsole || StartsWith(term, "rxvt") || StartsWith(term, "urxvt");
  if (facts.found) {
    // An entry without a colour count gives -1 and so counts as monochrome.
    caps.colour = facts.colours >= 8;
    caps.eraseFillsBackground = facts.eraseFillsBackground;
  } else {
    // No entry: judge by the name; terminals without colours say so in it.
    caps.colour = !(StartsWith(term, "vt") || EndsWith(term, "-m") || EndsWith(term, "-mono") ||
                    term == "ansi-m" || term == "dumb");
    caps.eraseFillsBackground = caps.linuxConsole;
  }
  // NO_COLOR, when set and not empty, asks for no colours at all.
  if (noColour && *noColour) caps.colour = false;
  return caps;
}

}  // namespace kelvor
