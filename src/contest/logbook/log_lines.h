// The log text's lines as the service writes them: every line of the log
// text (.DT5, or the server's lines) is written here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/logbook_context.h"

namespace kelvor {
// Appends a line: to the local file, closed and opened again so that the
// line is on the disk before the next contact (status::kLogTextFailed
// when it cannot be written), or to the server (0, or its status: 20
// while it cannot be reached).
[[nodiscard]] int16_t AppendLogText(LogbookContext& book, const std::string& line);
// Appends several lines at once: in one write to the local file, so that a
// run that ends meanwhile leaves all of them or none (short of a torn
// write), and on the server inside the caller's transaction.
[[nodiscard]] int16_t AppendLogText(LogbookContext& book, const std::vector<std::string>& lines);
// Ends the local file's last line, cut off by a run that ended while
// writing it (`text`: the file as read), so that the next line starts on a
// line of its own. 0 or status::kLogTextFailed.
[[nodiscard]] int16_t EndCutOffLine(LogbookContext& book, const std::string& text);
}  // namespace kelvor
