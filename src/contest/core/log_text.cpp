/*
 * Fetches the log text as lines, from the server or the local file, and finds a contact's exact
 * mode by reading all of it again on each call.
 */
#include "contest/core/log_text.h"

#include <fstream>

#include "base/storage/contest_server.h"
#include "contest/core/contest_files.h"
#include "contest/core/modes.h"

namespace kelvor {

int16_t ReadLogText(const LogbookContext& book, std::vector<std::string>& lines) {
  lines.clear();
  if (ContestServer* server = book.records.Server())
    return server->ReadLines(book.contestName, lines);
  std::ifstream in(book.ContestPath(".DT5"), std::ios::binary);
  // A line cut short by a run that ended while writing it is no line.
  for (std::string line; std::getline(in, line) && !in.eof();) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return 0;
}

DigitalMode LoggedDigitalMode(const LogbookContext& book, const QsoRecord& q) {
  // Other modes return here without reading the text.
  if (q.mode != mode::kDig) return {};
  std::vector<std::string> lines;
  if (ReadLogText(book, lines) != 0) return {};
  const std::map<std::string, DigitalMode> modes = DigitalModesOf(lines);
  // The lookup goes by the contact's log line, rebuilt from its record.
  auto it = modes.find(JournalKey(FormatLogLine(q)));
  return it == modes.end() ? DigitalMode{} : it->second;
}

}  // namespace kelvor
