/*
 * Log lines go to the server when the book has one, otherwise to the local .DT5 file through
 * book.text. The single-line form passes through the vector form, so the destination is chosen in
 * one place.
 */
#include "contest/logbook/log_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/storage/contest_server.h"
#include "contest/core/log_text.h"
#include "contest/core/regular_file.h"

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
  return AppendLogText(book, std::vector<std::string>{line});
}

int16_t AppendLogText(LogbookContext& book, const std::vector<std::string>& lines) {
  if (ContestServer* server = book.records.Server()) {
    // Stops at the first failure; the lines already sent are left to the caller's transaction.
    for (const std::string& line : lines)
      if (int16_t st = server->AppendLine(book.contestName, line); st != 0) return st;
    return 0;
  }
  std::string joined;
  // CR LF goes between lines only: A and B become A, CR LF, B.
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "\r\n") + line;
  return lines.empty() ? status::kOk : AppendToFile(book, joined);
}

// `text` must not be empty, since its last character decides the ending: after a lone CR only LF
// is added, otherwise both.
int16_t EndCutOffLine(LogbookContext& book, const std::string& text) {
  const std::filesystem::path path = book.ContestPath(".DT5");
  const std::string end = text.back() == '\r' ? "\n" : "\r\n";
  int fd = OpenRegularFile(path, O_WRONLY | O_APPEND);
  bool ok = fd >= 0 && write(fd, end.data(), end.size()) == ssize_t(end.size()) && fsync(fd) == 0;
  // Closed even after a failed write, and a failed close also counts as failure.
  if (fd >= 0) ok = close(fd) == 0 && ok;
  return ok ? status::kOk : status::kLogTextFailed;
}

}  // namespace kelvor
