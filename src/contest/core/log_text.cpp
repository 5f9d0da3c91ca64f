#include "contest/core/log_text.h"

#include <fstream>

#include "base/storage/contest_server.h"
#include "contest/core/contest_files.h"
#include "contest/core/modes.h"

namespace kelvor {

int16_t AppendLogText(Program& p, const std::string& line) {
  if (ContestServer* server = p.records.Server()) return server->AppendLine(p.contestName, line);
  AppendLogLine(p, line);
  return 0;
}

int16_t AppendLogText(Program& p, const std::vector<std::string>& lines) {
  if (ContestServer* server = p.records.Server()) {
    for (const std::string& line : lines)
      if (int16_t st = server->AppendLine(p.contestName, line); st != 0) return st;
    return 0;
  }
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "\r\n") + line;
  if (!lines.empty()) AppendLogLine(p, joined);
  return 0;
}

int16_t ReadLogText(Program& p, std::vector<std::string>& lines) {
  lines.clear();
  if (ContestServer* server = p.records.Server()) return server->ReadLines(p.contestName, lines);
  std::ifstream in(p.ContestPath(".DT5"), std::ios::binary);
  // A line cut short by a run that ended while writing it is no line.
  for (std::string line; std::getline(in, line) && !in.eof();) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return 0;
}

DigitalMode LoggedDigitalMode(Program& p, const QsoRecord& q) {
  if (q.mode != mode::kDig) return {};
  std::vector<std::string> lines;
  if (ReadLogText(p, lines) != 0) return {};
  const std::map<std::string, DigitalMode> modes = DigitalModesOf(lines);
  auto it = modes.find(JournalKey(FormatLogLine(q)));
  return it == modes.end() ? DigitalMode{} : it->second;
}

}  // namespace kelvor
