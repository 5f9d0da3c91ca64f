// Context help: topics of the help file shown in a window until a key.
#include <cmath>
#include <fstream>
#include <vector>

#include "contest/core/program.h"
#include "contest/core/program_exit.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/wait_key.h"

namespace kelvor {

namespace {

constexpr int kMaxLines = 17;
constexpr size_t kWidth = 60;

// The help file is looked up in the current directory first, then beside
// the installed program.
std::filesystem::path FindHelpFile(const Program& p) {
  std::vector<std::filesystem::path> dirs{p.options.dataDir};
  dirs.insert(dirs.end(), p.options.helpDirs.begin(), p.options.helpDirs.end());
  for (const auto& d : dirs) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(d / "KELVOR.HLP", ec)) return d / "KELVOR.HLP";
  }
  return p.options.dataDir / "KELVOR.HLP";
}

bool ReadLine(std::ifstream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string Resolve(Program& p, std::string key) {
  if (!key.empty() && key[0] == '?') {
    if (p.dev.keyboard->Shift().alt) key[0] = 'A';
    else key.erase(0, 1);
  }
  return key + ":";
}

// Halves go to the even neighbour, as the window placement wants.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

}  // namespace

void ShowHelp(Program& p, const std::string& helpKey) {
  const std::filesystem::path path = FindHelpFile(p);
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(error::kHelpFile, "help file missing", path);
  std::vector<std::string> lines;
  std::string key = helpKey;
  // A display holds at most kMaxLines lines, so following continuations
  // beyond that shows nothing more; stopping there also ends a help file
  // whose topics continue into each other in a circle.
  int hops = 0;
  for (bool more = true; more && lines.size() < size_t(kMaxLines) && hops++ < 64;) {
    more = false;
    std::string header = Resolve(p, key);
    in.clear();
    in.seekg(0);
    std::string line;
    for (;;) {
      if (!ReadLine(in, line)) Fail(error::kHelpFile, "help topic missing", path);
      if (line == header || line == "NONE:") break;
    }
    if (!ReadLine(in, line)) Fail(error::kHelpFile, "help file cut short", path);
    long count = std::lround(std::atof(line.c_str()));
    for (long i = 0; i < std::max(1L, count); ++i) {
      if (!ReadLine(in, line)) Fail(error::kHelpFile, "help file cut short", path);
      if (!line.empty() && line[0] == ':') {
        key = line.substr(1);
        more = true;
        break;
      }
      lines.push_back(line);
    }
  }
  // A topic longer than the window or wider than it is cut, so the window
  // always fits the screen.
  if (lines.size() > size_t(kMaxLines)) lines.resize(kMaxLines);
  for (auto& l : lines)
    if (l.size() > kWidth) l.resize(kWidth);

  int n = int(lines.size()) - 1;
  int top = RoundHalfEven(12 - n / 2.0);
  DrawBox(p, top, 9, n, int(kWidth), lines);
  DiscardTypedKeys(p);
  WaitKey(p);
  CloseBox(p, top, 9, lines);
}

}  // namespace kelvor
