// The legacy command line: colour scheme, keying port and default name,
// each found by a plain search of the upper-cased text.
#include <algorithm>
#include <limits>

#include "app/startup.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"

namespace kelvor {

namespace {
std::string Normalised(const std::string& line) {
  std::string s = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}
}  // namespace

int16_t KeyingPortFor(const std::string& commandLine) {
  std::string s = Normalised(commandLine);
  if (s.find("/2") != std::string::npos) return comport::kCom2;
  if (s.find("/3") != std::string::npos) return comport::kCom3;
  if (s.find("/4") != std::string::npos) return comport::kCom4;
  return comport::kCom1;
}

std::string DefaultNameFor(const std::string& commandLine) {
  std::string s = Normalised(commandLine);
  size_t at = s.find("/N");
  if (at == std::string::npos) return {};
  size_t i = at + 2;
  while (i < s.size() && s[i] == ' ') ++i;
  size_t end = s.find_first_of("./ ", i);
  return s.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

std::string UnknownArgument(const std::string& commandLine) {
  std::string s = commandLine;
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  for (skipBlanks(); i < s.size(); skipBlanks()) {
    const size_t word = i;
    const char what = s[i] == '/' && i + 1 < s.size() ? s[i + 1] : '\0';
    if (what == 'N') {
      i += 2;
      skipBlanks();
      // The name, and what follows it up to the next switch or blank (the
      // ".X" of /NTEST.X).
      i = std::min(s.size(), s.find_first_of("/ ", i));
    } else if (what == 'M' || what == 'P' || what == '2' || what == '3' || what == '4') {
      i += 2;
    } else {
      i = std::numeric_limits<size_t>::max();
    }
    // A switch ends at a blank or where the next one begins.
    if (i > s.size() || (i < s.size() && s[i] != ' ' && s[i] != '/'))
      return commandLine.substr(word, commandLine.find(' ', word) - word);
  }
  return {};
}

void ParseCommandLine(Program& p) {
  std::string s = Normalised(p.options.commandLine);
  if ((VideoMode(p) & 0xFF) == kMonochromeTextMode) {
    LoadColourScheme(p, ColourScheme::kMonochrome);
    p.switches.cursorLines = 14;
  } else {
    p.switches.cursorLines = 7;
    if (s.find("/M") != std::string::npos) LoadColourScheme(p, ColourScheme::kMonochrome);
    else if (s.find("/P") != std::string::npos) LoadColourScheme(p, ColourScheme::kThird);
    else LoadColourScheme(p, ColourScheme::kDefault);
  }
  p.switches.keyingPort = KeyingPortFor(p.options.commandLine);
  p.switches.defaultName = DefaultNameFor(p.options.commandLine);
}

}  // namespace kelvor
