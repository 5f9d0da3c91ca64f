#include "contest/logbook/log_lines.h"

#include "base/storage/contest_server.h"
#include "contest/core/log_text.h"

namespace kelvor {

namespace {

// Closed and opened again after every write, so that each line is on the
// disk before the next contact is entered.
int16_t AppendToFile(LogbookContext& book, const std::string& text) {
  const bool written = book.text.WriteLine(text) && book.text.Close() &&
                       book.text.Open(book.ContestPath(".DT5"), "ab");
  return written ? status::kOk : status::kLogTextFailed;
}

}  // namespace

int16_t AppendLogText(LogbookContext& book, const std::string& line) {
  if (ContestServer* server = book.records.Server())
    return server->AppendLine(book.contestName, line);
  return AppendToFile(book, line);
}

int16_t AppendLogText(LogbookContext& book, const std::vector<std::string>& lines) {
  if (ContestServer* server = book.records.Server()) {
    for (const std::string& line : lines)
      if (int16_t st = server->AppendLine(book.contestName, line); st != 0) return st;
    return 0;
  }
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "\r\n") + line;
  return lines.empty() ? status::kOk : AppendToFile(book, joined);
}

}  // namespace kelvor
